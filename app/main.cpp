// Wiring only: the terminal, the clock and the program shell.
int main() { return 0; }
