#include "screens/read_volume.h"

#include <array>
#include <cstdint>
#include <vector>

#include "catalogue/files.h"
#include "catalogue/folder_holds.h"
#include "catalogue/lines.h"
#include "catalogue/read_volume.h"
#include "catalogue/recovery.h"
#include "catalogue/status.h"
#include "context/number_text.h"
#include "resources/contract.h"

namespace screens {
using namespace catalogue;
using context::kResourceFile;

namespace {

namespace button = res::Field::ReadVolume;

// The message area: rows 2-6, columns 50-71 of the screen window.
constexpr int kMessageColumn = 50, kMessageWidth = 22;
// The file area: rows 8-18, four columns of 11 entries.
constexpr int kFirstFileRow = 8, kLastFileRow = 18;
constexpr int kFileColumns[] = {6, 23, 40, 57};
constexpr int kFileAreaWidth = 67;

// Row 5 from column 6 up to the message area's frame at column 49.
constexpr int kDriveRow = 5, kDriveColumn = 6;
constexpr std::string_view kDriveLabel = "Default Drive = ";
constexpr size_t kDriveRoom = 49 - kDriveColumn - kDriveLabel.size();
constexpr std::string_view kEllipsis = "...";

constexpr size_t kDriveFieldWidth = res::Record::DefaultDrive;

void ShowDefaultDrive(context::Context& ctx) {
  ctx.kit.KitWindowPrint(kDriveRow, kDriveColumn, kit::KitColor(1, 7),
                         std::string(kDriveLabel) + DefaultDriveText(ctx.state.settings.DefaultDrive));
}

void BlankMessageRow(kit::Kit& kit, int row) {
  kit.KitWindowPrint(row, kMessageColumn, kit::KitColor(15, 7), std::string(kMessageWidth, ' '));
}

void ClearFileArea(kit::Kit& kit) {
  for (int row = kFirstFileRow; row <= kLastFileRow; ++row)
    kit.KitWindowPrintPlain(row, kFileColumns[0], std::string(kFileAreaWidth, ' '));
}

// How far a long step has come, on row 4 of the message area (blank
// otherwise): the files looked at while the disk is read, the lines written
// while the catalogue is merged. Blanked when the step is done, so the
// screens say what they always said. Drawn a few times a second at most.
class ProgressLine {
 public:
  explicit ProgressLine(context::Context& ctx) : ctx_(ctx) {
    ctx_.dos.SetProgressHook([this](dos::Work work, uint64_t done) { Heard(work, done); });
  }
  ~ProgressLine() { ctx_.dos.SetProgressHook({}); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  enum class Step { None, Reading, Merging };
  void Start(Step step) {
    step_ = step;
    shownAt_ = -1;
  }
  void Done() {
    if (shownAt_ >= 0) BlankMessageRow(ctx_.kit, kRow);
    step_ = Step::None;
    shownAt_ = -1;
  }

 private:
  static constexpr int kRow = 4;
  static constexpr int kIntervalMs = 100;

  void Heard(dos::Work work, uint64_t done) {
    const bool reading = step_ == Step::Reading && work == dos::Work::ReadingDisk;
    const bool merging = step_ == Step::Merging && work == dos::Work::Merging;
    if (!reading && !merging) return;
    const int64_t now = ctx_.kit.GetClock().Millis();
    if (shownAt_ >= 0 && now - shownAt_ < kIntervalMs) return;
    shownAt_ = now;
    const std::string text = context::NumberText(static_cast<int64_t>(done)) +
                             (reading ? " Files Read" : " Lines Merged");
    ctx_.kit.KitWindowPrint(kRow, kMessageColumn, reading ? kit::KitColor(11, 0) : kit::KitColor(14, 1),
                            FixedText(text, reading ? 21 : 20));
    ctx_.kit.Refresh();
  }

  context::Context& ctx_;
  Step step_ = Step::None;
  int64_t shownAt_ = -1;
};

// What the user sees while a volume is added: its name, its new files 44 to
// a page, and the merge.
class ScreenView : public AddVolumeView {
 public:
  ScreenView(kit::Kit& kit, ProgressLine& progress) : kit_(kit), progress_(progress) {}

  void VolumeNamed(std::string_view name) override {
    progress_.Done();
    kit_.KitWindowPrint(3, kMessageColumn, kit::KitColor(15, 0), "   * " + std::string(name) + " *   ");
  }

  void Refused() override {
    kit_.Beep();
    kit_.KitMousePlace(13, 35);
    kit_.KitMouseShow();
    kit_.KitDialog(0, 0, kit::KitColor(15, 4), kit::KitColor(14, 4),
                   "Volume Is Already In Catalog - Delete Or Re-Name Volume", "Ok", 'O');
  }

  void ListingStarts() override {
    kit_.KitWindowPrint(2, kMessageColumn, kit::KitColor(14, 0), " Listing Disk Volume ");
    row_ = kFirstFileRow;
    column_ = 0;
  }

  void NewLine(int64_t index, int64_t count, std::string_view line) override {
    kit_.KitWindowPrint(row_, kFileColumns[column_], kit::KitColor(1, 7), PictureOf(line));
    if (++row_ <= kLastFileRow) return;
    if (column_ + 1 < std::size(kFileColumns)) {
      row_ = kFirstFileRow;
      ++column_;
      return;
    }
    if (index == count) return;
    // A page is full and more files follow.
    kit_.KitWindowPrint(5, kMessageColumn, kit::KitColor(14, 4), " -  Press Any Key  - ");
    kit_.KitWindowPrint(6, kMessageColumn, kit::KitColor(14, 4), " To Continue Listing ");
    kit_.WaitKey();
    BlankMessageRow(kit_, 5);
    BlankMessageRow(kit_, 6);
    ClearFileArea(kit_);
    row_ = kFirstFileRow;
    column_ = 0;
  }

  void Saving() override {
    kit_.KitWindowPrint(5, kMessageColumn, kit::KitColor(30, 1), " Saving and Sorting ");
    kit_.KitWindowPrint(6, kMessageColumn, kit::KitColor(14, 1), "      GIF.CAT       ");
    kit_.Refresh();  // on the terminal while the catalogue is merged
    progress_.Start(ProgressLine::Step::Merging);
  }

 private:
  kit::Kit& kit_;
  ProgressLine& progress_;
  int row_ = kFirstFileRow;
  size_t column_ = 0;
};

// The volume of the disk in the drive, added, and the screen brought up to date.
void AddVolumeOnScreen(context::Context& ctx, CatalogueFiles& files, ProgressLine& progress) {
  kit::Kit& kit = ctx.kit;
  {
    // One change from the look at the disk to the count: no other session's listing or
    // change comes in between. The lock goes before the key prompt.
    dos::Dos::Hold hold = HoldForChange(ctx.dos);
    kit.KitMouseHide();
    ScreenView view(kit, progress);
    const context::Settings& settings = ctx.state.settings;
    const AddResult result = ReadVolumeFromDrive(files, settings.DefaultDrive, settings.FilePattern, view).result;
    progress.Done();
    if (result != AddResult::Added) return;
    ComputeStatus(0, files, ctx.state.status, ctx.state.settings);
  }
  ctx.WriteStatusFigures();
  kit.Tone(3000, 55);
  kit.KitWindowPrint(5, kMessageColumn, kit::KitColor(15, 6), " -  Press Any Key - ");
  kit.KitWindowPrint(6, kMessageColumn, kit::KitColor(15, 6), " For Selection Menu ");
  kit.WaitKey();
  ClearFileArea(kit);
  ctx.state.status.CatalogueExists = 1;
  kit.KitMouseShow();
}

// Windows still open above the screen window when a read is started over.
void CloseWindowsAbove(kit::Kit& kit, int screenWindow) {
  const std::vector<int> stack = kit.Stack();
  for (auto it = stack.rbegin(); it != stack.rend() && *it != screenWindow; ++it)
    if (kit.WindowAt(*it).open) kit.KitCloseWindow(*it);
}

void ReadVolume(context::Context& ctx, int screenWindow) {
  CatalogueFiles files(ctx.dos);
  ProgressLine progress(ctx);
  for (;;) {
    try {
      ctx.kit.Refresh();  // " Reading Disk Volume " while the disk is read
      progress.Start(ProgressLine::Step::Reading);
      AddVolumeOnScreen(ctx, files, progress);
      return;
    } catch (const context::ReadAgain&) {
      progress.Done();
      // The disk is in now. The handler has closed the files and removed
      // the short listing; a change it cut is rolled before reading anew.
      CloseWindowsAbove(ctx.kit, screenWindow);
      dos::Dos quiet = ctx.dos.Quiet();
      try {
        quiet.CloseAll();
      } catch (const dos::RunError&) {
        // A close that fails still frees its handle; the read starts afresh.
      }
      if (RecoverCatalogueFiles(quiet)) ComputeStatus(0, files, ctx.state.status, ctx.state.settings);
    }
  }
}

void ChangeDefaultDrive(context::Context& ctx) {
  kit::Kit& kit = ctx.kit;
  kit.KitHelpScreen(res::Topic::DefaultDrive, ctx.state.HelpRequest);
  const int formWindow = kit.CurrentWindow();
  // Blank each time: what is typed is the new drive, not text put in
  // front of the old one; Enter on the blank field keeps the drive.
  std::array<uint8_t, kDriveFieldWidth> field;
  field.fill(' ');
  kit.KitSetFormData(formWindow, field);
  kit.KitLoadForm(kResourceFile, res::Form::DefaultDrive, formWindow);
  kit.KitShowForm();
  kit.KitSetEnterEndsEntry(1);

  context::Choice choice;
  do {
    // The drive's little form does not keep the clock.
    choice = context::WaitForChoice(ctx, {.pauseOnLeave = true, .takeEnter = true, .clock = false});
  } while (choice.kind != context::Choice::Enter && choice.kind != context::Choice::Leave);

  std::string& drive = ctx.state.settings.DefaultDrive;
  if (choice.kind == context::Choice::Enter) {
    const std::string text(field.begin(), field.end());
    if (WithoutTrailingBlanks(text).empty()) {
      const std::string shown = FixedText(drive, kDriveFieldWidth);
      std::copy(shown.begin(), shown.end(), field.begin());
    } else {
      drive = WithoutTrailingBlanks(text);
    }
  }
  kit.KitCloseWindow(formWindow);
  ShowDefaultDrive(ctx);
}

}  // namespace

std::string DefaultDriveText(std::string_view drive) {
  if (drive.size() <= kDriveRoom) return FixedText(drive, kDriveRoom);
  return std::string(kEllipsis) + std::string(drive.substr(drive.size() - (kDriveRoom - kEllipsis.size())));
}

void ReadVolumeScreen(context::Context& ctx) {
  kit::Kit& kit = ctx.kit;
  kit.KitHelpScreen(res::Topic::ReadVolume, ctx.state.HelpRequest);
  const int screenWindow = kit.CurrentWindow();
  std::array<uint8_t, res::Record::ReadVolume> record{};
  kit.KitSetFormData(screenWindow, record);
  kit.KitLoadForm(kResourceFile, res::Form::ReadVolume, screenWindow);
  record = {1, 0};
  kit.KitSetFocus(button::ReadDisk);
  ShowDefaultDrive(ctx);
  kit.KitShowForm();
  kit.KitMouseShow();
  kit.KitMousePlace(4, 49);

  for (;;) {
    ctx.WriteStatusFigures();
    for (int row = 2; row <= 6; ++row) BlankMessageRow(kit, row);
    kit.KitWindowPrint(2, kMessageColumn, kit::KitColor(20, 7), "<=");
    kit.KitWindowPrint(2, 53, kit::KitColor(1, 7), "Enter Selection");

    context::Choice choice;
    do {
      choice = context::WaitForChoice(ctx);
    } while (choice.kind != context::Choice::Button && choice.kind != context::Choice::Leave);
    if (choice.kind == context::Choice::Leave) {
      kit.KitCloseWindow(screenWindow);
      kit.KitMouseHide();
      return;
    }

    BlankMessageRow(kit, 2);
    switch (choice.value) {
      case button::ReadDisk:
        kit.KitWindowPrint(2, kMessageColumn, kit::KitColor(11, 0), " Reading Disk Volume ");
        ReadVolume(ctx, screenWindow);
        kit.KitSetFieldState(button::ReadDisk, 0);
        break;
      case button::ChangeDrive:
        ChangeDefaultDrive(ctx);
        break;
      case button::Back:
        kit.KitCloseWindow(screenWindow);
        kit.KitMouseHide();
        return;
      default:
        break;
    }
  }
}

}  // namespace screens
