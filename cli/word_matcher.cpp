/*
 * Builds a byte automaton from a word list and runs it. The constructor grows a trie of
 * case-folded bytes, fills every missing move through failure links in breadth-first order, then
 * spreads the folded table over all 256 bytes, so Holds and the header's line scan take one
 * look-up a byte. A lone non-empty word is also kept folded for the header's find-based path.
 * WildcardMatches stands apart and matches a DOS pattern against a whole name.
 */
#include "cli/word_matcher.h"

#include <array>
#include <deque>

namespace cli {
namespace {

unsigned char Folded(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

}  // namespace

WordMatcher::WordMatcher(const std::vector<std::string>& words) {
  // The trie first, then every missing move resolved through the failure
  // links, so matching is one table look-up a byte.
  std::vector<std::array<int32_t, 256>> go(1);
  go[0].fill(-1);
  accepts_.assign(1, false);
  for (const auto& word : words) {
    // Empty words add no state; a list of only empty words leaves empty_ true, so Holds finds
    // nothing.
    if (word.empty()) continue;
    empty_ = false;
    int32_t s = 0;
    for (unsigned char c : word) {
      c = Folded(c);
      if (go[static_cast<size_t>(s)][c] < 0) {
        go[static_cast<size_t>(s)][c] = static_cast<int32_t>(go.size());
        go.emplace_back().fill(-1);
        accepts_.push_back(false);
      }
      s = go[static_cast<size_t>(s)][c];
    }
    accepts_[static_cast<size_t>(s)] = true;
  }
  std::vector<int32_t> fail(go.size(), 0);
  std::deque<int32_t> queue;
  for (int c = 0; c < 256; ++c) {
    int32_t& t = go[0][static_cast<size_t>(c)];
    if (t < 0) {
      // A byte that starts no word keeps the automaton at the root, and each child of the root
      // fails to the root.
      t = 0;
    } else {
      fail[static_cast<size_t>(t)] = 0;
      queue.push_back(t);
    }
  }
  while (!queue.empty()) {
    int32_t s = queue.front();
    queue.pop_front();
    auto su = static_cast<size_t>(s);
    // A state accepts when its failure state does, so a word inside a longer one still counts.
    // With "abc" and "b", state "ab" fails to "b", which accepts, so "ab" accepts. Breadth-first
    // order settles fail[su] before su is taken.
    if (accepts_[static_cast<size_t>(fail[su])]) accepts_[su] = true;
    for (int c = 0; c < 256; ++c) {
      int32_t& t = go[su][static_cast<size_t>(c)];
      int32_t viaFail = go[static_cast<size_t>(fail[su])][static_cast<size_t>(c)];
      if (t < 0) {
        t = viaFail;
      } else {
        fail[static_cast<size_t>(t)] = viaFail;
        queue.push_back(t);
      }
    }
  }
  std::vector<std::string> nonEmpty;
  for (const auto& w : words)
    if (!w.empty()) nonEmpty.push_back(w);
  if (nonEmpty.size() == 1) {
    single_ = nonEmpty.front();
    for (char& c : *single_) c = static_cast<char>(Folded(static_cast<unsigned char>(c)));
  }
  // Upper-case bytes move as their lower-case ones do.
  next_.resize(go.size() * 256);
  for (size_t s = 0; s < go.size(); ++s)
    for (int c = 0; c < 256; ++c)
      next_[s * 256 + static_cast<size_t>(c)] = go[s][Folded(static_cast<unsigned char>(c))];
}

bool WordMatcher::Holds(std::string_view text) const {
  if (empty_) return false;
  int32_t state = 0;
  for (unsigned char c : text) {
    state = next_[static_cast<size_t>(state) * 256 + c];
    if (accepts_[static_cast<size_t>(state)]) return true;
  }
  return false;
}

bool WildcardMatches(std::string_view pattern, std::string_view name) {
  // Greedy with one back-track point: linear for any number of stars.
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || Folded(static_cast<unsigned char>(pattern[p])) ==
                                         Folded(static_cast<unsigned char>(name[n])))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // After a mismatch, the last star takes one more name byte and the pattern restarts after
      // it. For "*b" on "ab", 'b' fails on 'a', then n becomes 1 and 'b' matches.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace cli
