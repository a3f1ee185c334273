#include "screens/list_catalogue.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/file_names.h"
#include "catalogue/files.h"
#include "catalogue/lines.h"
#include "context/context.h"
#include "resources/contract.h"

namespace screens {
using context::kResourceFile;

namespace {

namespace button = res::Field::ListCatalogue;

// The list area inside the window.
constexpr int kFirstRow = 2;
constexpr int kLastRow = 17;
constexpr int kAreaColumn = 3;
constexpr int kAreaWidth = 59;
// Whole catalogue: two columns of catalogue lines.
constexpr int kLineColumn1 = 6;
constexpr int kLineColumn2 = 35;
constexpr int kLinePageWidth = 56;  // from column 6 to the area's end
// Volume names: four columns.
constexpr std::array<int, 4> kNameColumns{4, 18, 32, 46};

// The prompt line, written on the screen under the window's shadow.
constexpr int kPromptRow = 23;
constexpr int kPromptColumn = 23;
constexpr std::string_view kContinuePrompt = " *Press Any Key To Continue Listing ";
constexpr std::string_view kEndPrompt = " End Of Listing - Press Any Key ";
constexpr int kEraseWidth = 36;
constexpr char kShade = static_cast<char>(178);

int EntryAttr() { return kit::KitColor(1, 7); }

class ListingScreen {
 public:
  explicit ListingScreen(context::Context& ctx) : ctx_(ctx), kit_(ctx.kit), files_(ctx.dos) {}

  void Run() {
    Open();
    for (;;) {
      kit_.KitMousePlace(21, 24);
      kit_.KitMouseShow();
      const context::Choice choice = context::WaitForChoice(ctx_);
      if (choice.kind == context::Choice::Leave) break;  // the pause has been played
      if (choice.kind != context::Choice::Button) continue;
      if (choice.value == button::Back) break;
      if (choice.value == button::WholeCatalogue)
        ListWholeCatalogue();
      else if (choice.value == button::Volumes)
        ListVolumes();
      else
        continue;
      kit_.KitMouseShow();
      kit_.KitSetFieldState(button::WholeCatalogue, 1);
    }
    kit_.KitCloseWindow(window_);
    kit_.KitMouseHide();
  }

 private:
  void Open() {
    kit_.KitHelpScreen(res::Topic::ListCatalogue, ctx_.state.HelpRequest);
    window_ = kit_.CurrentWindow();
    kit_.KitSetFormData(window_, record_);
    kit_.KitLoadForm(kResourceFile, res::Form::ListCatalogue, window_);
    record_ = {1, 0};  // one 16-bit integer, little-endian
    kit_.KitSetFocus(button::WholeCatalogue);
    kit_.KitShowForm();
  }

  // The kit's event loop does not run while a listing waits: the keyboard is
  // read directly, so the clock stands still until the screen waits for a
  // choice again. False when the key was Esc.
  bool ContinuePrompt() {
    kit_.KitScreenWrite(kPromptRow, kPromptColumn, kit::KitColor(27, 0), kContinuePrompt);
    return kit_.WaitKey() != kit::key::Esc;
  }
  void EndPrompt() {
    kit_.KitScreenWrite(kPromptRow, kPromptColumn, kit::KitColor(28, 0), kEndPrompt);
    kit_.WaitKey();
  }
  void ErasePrompt() {
    kit_.KitScreenWrite(kPromptRow, kPromptColumn, kit::KitColor(8, 0), std::string(kEraseWidth, kShade));
  }

  void BlankRows(int column, int width) {
    for (int row = kFirstRow; row <= kLastRow; ++row) kit_.KitWindowPrintPlain(row, column, std::string(width, ' '));
  }
  void PaintArea() {
    for (int row = kFirstRow; row <= kLastRow; ++row)
      kit_.KitWindowPrint(row, kAreaColumn, EntryAttr(), std::string(kAreaWidth, ' '));
  }

  void CleanUp(int handle) {
    files_.Close(handle);
    ErasePrompt();
    BlankRows(kAreaColumn, kAreaWidth);
  }

  void ListWholeCatalogue() {
    kit_.KitMouseHide();
    int row = kFirstRow, column = kLineColumn1;
    const int handle = files_.Open(catalogue::kCatalogueFile, dos::OpenMode::Input);
    while (!files_.AtEnd(handle)) {
      // A damaged line longer than a catalogue line would run into the next
      // column and past the list area.
      const std::string line = files_.ReadItem(handle).substr(0, catalogue::kCatalogueLineWidth);
      kit_.KitWindowPrint(row, column, EntryAttr(), line);
      ++row;
      if (row > kLastRow && column == kLineColumn1) {
        row = kFirstRow;
        column = kLineColumn2;
      } else if (row > kLastRow && column == kLineColumn2 && !files_.AtEnd(handle)) {
        if (!ContinuePrompt()) return CleanUp(handle);
        ErasePrompt();
        BlankRows(kLineColumn1, kLinePageWidth);
        row = kFirstRow;
        column = kLineColumn1;
      }
    }
    EndPrompt();
    CleanUp(handle);
  }

  void ListVolumes() {
    kit_.KitMouseHide();
    PaintArea();
    int row = kFirstRow;
    size_t column = 0;
    const int64_t count = ctx_.state.status.VolumeCount;
    const int handle = files_.Open(catalogue::kVolumeFile, dos::OpenMode::Input);
    files_.ReadItem(handle);  // the header line
    for (int64_t k = 1; k <= count; ++k) {
      const std::string line = files_.ReadItem(handle);
      kit_.KitWindowPrint(row, kNameColumns[column], EntryAttr(), catalogue::VolumeLineName(line));
      ++row;
      if (row > kLastRow && column + 1 < kNameColumns.size()) {
        ++column;
        row = kFirstRow;
      }
      if (row > kLastRow && k < count) {
        if (!ContinuePrompt()) return CleanUp(handle);
        ErasePrompt();
        PaintArea();
        row = kFirstRow;
        column = 0;
      }
    }
    EndPrompt();
    CleanUp(handle);
  }

  context::Context& ctx_;
  kit::Kit& kit_;
  catalogue::CatalogueFiles files_;
  int window_ = 0;
  std::array<uint8_t, res::Record::ListCatalogue> record_{};
};

}  // namespace

void ListCatalogue(context::Context& ctx) { ListingScreen(ctx).Run(); }

}  // namespace screens
