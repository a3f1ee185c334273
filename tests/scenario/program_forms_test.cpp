// The program's own forms from the built resource file on their screens, with
// the program's own records: what a person types lands where the program
// reads it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "catalogue/settings.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "resources/model.h"
#include "support/screen.h"

namespace {

// Reads a file from the build folder into bytes, or gives nullopt when it cannot be opened; the
// kit reads through it once it is passed to SetFileSource.
std::optional<std::vector<uint8_t>> BuiltFile(std::string_view name) {
  std::ifstream in(std::string(PICTDEX_BUILD_DIR) + "/" + std::string(name), std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct Screen {
  kit::FakeClock clock;
  testsupport::RecordingBackend backend{clock};
  kit::Kit kit{backend, clock};
  resources::HelpRequest request;

  // The file source is set before the kit and its forms start.
  Screen() {
    kit.SetFileSource(BuiltFile);
    kit.KitStart();
    kit.KitStartForms();
    kit.KitSetOptions(1, 1, 1);
  }
  // Opens screen `topic` with form `form` over `record`, focus on field 1.
  int Open(int topic, int form, std::span<uint8_t> record) {
    kit.KitHelpScreen(topic, request);
    const int window = kit.CurrentWindow();
    // The record is bound to the window before the form loads, so each field's typed text goes
    // straight into the record's bytes.
    kit.KitSetFormData(window, record);
    kit.KitLoadForm("PICTDEX.API", form, window);
    EXPECT_EQ(kit.ErrorCode(), 0);
    kit.KitSetFocus(1);
    kit.KitShowForm();
    return window;
  }
  void Run() {
    try {
      // Events are taken until the scripted keys run out; ScriptExhausted is the only way out of
      // the loop.
      for (;;) kit.KitEvent(0);
    } catch (const kit::ScriptExhausted&) {
    }
  }
};

TEST(ProgramForms, SettingsFormFillsTheSettingsRecord) {
  Screen s;
  context::SettingsRecord record;
  record.SetText(1, "A:");
  s.Open(12, 6, record.Bytes());
  // End and two Backspaces take out "A:" before the new folder is typed.
  s.backend.Key(kit::key::End).Key(kit::key::Backspace).Key(kit::key::Backspace).Keys("disks/SUMMER98/");
  s.backend.Key(kit::key::Tab).Keys("27 15");
  s.backend.Key(kit::key::Tab).Keys("12");
  s.backend.Key(kit::key::Tab).Keys("15");
  s.Run();
  // Field 1 is 30 wide, so the 15 typed characters are followed by 15 blanks; the others are 11
  // wide.
  EXPECT_EQ(record.Text(1), "disks/SUMMER98/" + std::string(15, ' '));
  EXPECT_EQ(record.Text(2), "27 15      ");
  EXPECT_EQ(record.Text(3), "12         ");
  EXPECT_EQ(record.Text(4), "15         ");
  // The cells sit at offsets 0, 30, 41 and 52 of the record's bytes.
  EXPECT_EQ(std::string(record.bytes.begin() + 30, record.bytes.begin() + 35), "27 15");
  // Cell 4 starts at 52, which is 41 plus the 11 of cell 3.
  EXPECT_EQ(std::string(record.bytes.begin() + 52, record.bytes.begin() + 54), "15");
  // What was typed shows on the screen too.
  EXPECT_TRUE(testsupport::Find(s.kit.Video(), "disks/SUMMER98/"));
}

TEST(ProgramForms, EveryButtonOfEveryScreenReportsItsFieldNumber) {
  struct Case { int topic, form; std::vector<int> buttons; size_t recordSize; };
  const Case cases[] = {
      {2, 1, {1, 2, 3}, 2}, {6, 3, {1, 2, 3}, 2}, {8, 4, {4}, 2},
      {10, 5, {2, 3, 4}, 14}, {12, 6, {5, 12, 13}, 67},
  };
  for (const Case& c : cases) {
    for (int button : c.buttons) {
      Screen s;
      // A record of blanks of the form's size, for forms that have no typed record here.
      std::vector<uint8_t> record(c.recordSize, ' ');
      s.Open(c.topic, c.form, record);
      s.kit.KitSetFocus(button);
      s.backend.Key(kit::key::Enter);
      int event = 0;
      try {
        for (;;) {
          event = s.kit.KitEvent(0);
          if (event == kit::kEvButton) break;
        }
      } catch (const kit::ScriptExhausted&) {
      }
      EXPECT_EQ(event, kit::kEvButton) << "form " << c.form << " button " << button;
      // After the button event, KitEvent(12) must give the number of the button that had focus.
      EXPECT_EQ(s.kit.KitEvent(12), button) << "form " << c.form;
    }
  }
}

TEST(ProgramForms, DriveEntryEndsWithEnterOnceAsked) {
  Screen s;
  std::vector<uint8_t> record(22, ' ');
  s.Open(4, 2, record);
  // Without this call Enter would not end the entry with kEvEnter.
  s.kit.KitSetEnterEndsEntry(1);
  s.backend.Keys("B:\\PICS\\").Key(kit::key::Enter);
  int event = 0;
  try {
    while ((event = s.kit.KitEvent(0)) != kit::kEvEnter) {
    }
  } catch (const kit::ScriptExhausted&) {
  }
  EXPECT_EQ(event, kit::kEvEnter);
  // Eight typed characters and 14 blanks fill the 22-byte record.
  EXPECT_EQ(std::string(record.begin(), record.end()), "B:\\PICS\\" + std::string(14, ' '));
}

}  // namespace
