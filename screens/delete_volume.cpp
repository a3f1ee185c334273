#include "screens/delete_volume.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/file_names.h"
#include "catalogue/files.h"
#include "catalogue/folder_holds.h"
#include "catalogue/lines.h"
#include "catalogue/rewrite.h"
#include "catalogue/status.h"
#include "context/context.h"
#include "resources/contract.h"

namespace screens {
using namespace catalogue;
using context::kResourceFile;

namespace {

namespace field = res::Field::DeleteVolume;
constexpr size_t kNameFieldWidth = 12;
constexpr size_t kRecordInteger = 12;  // offset of the record's 16-bit integer

// The list area: five columns of 14 names.
constexpr int kFirstRow = 2;
constexpr int kLastRow = 15;
constexpr int kAreaColumn = 3;
constexpr int kAreaWidth = 71;
constexpr std::array<int, 5> kNameColumns{4, 18, 32, 46, 60};

int NameAttr() { return kit::KitColor(1, 7); }

class DeleteScreen {
 public:
  explicit DeleteScreen(context::Context& ctx)
      : ctx_(ctx), kit_(ctx.kit), files_(ctx.dos), record_(ctx.state.DeleteFormRecord) {}

  void Run() {
    Open();
    ShowVolumes();
    for (;;) {
      const context::Choice choice = context::WaitForChoice(ctx_, {.pauseOnLeave = true, .takeEnter = true});
      if (choice.kind == context::Choice::Leave) break;  // the pause has been played
      if (choice.kind == context::Choice::Enter) {
        kit_.KitSetFocus(field::Delete);
        continue;
      }
      if (choice.kind != context::Choice::Button) continue;
      if (choice.value == field::Back) break;
      if (choice.value == field::Delete && record_[0] != 0) {
        Delete();
        ShowVolumes();
      } else if (choice.value == field::NextPage) {
        ShowPage();
        kit_.KitSetFieldState(field::NextPage, 1);
        kit_.KitSetFocus(field::VolumeName);
      } else {
        kit_.KitSetFocus(field::VolumeName);
      }
    }
    files_.CloseAll();
    kit_.KitCloseWindow(window_);
    kit_.KitMouseHide();
  }

 private:
  void Open() {
    kit_.KitHelpScreen(res::Topic::DeleteVolume, ctx_.state.HelpRequest);
    window_ = kit_.CurrentWindow();
    kit_.KitSetFormData(window_, record_);
    kit_.KitLoadForm(kResourceFile, res::Form::DeleteVolume, window_);
    pageStart_ = 1;
    record_[kRecordInteger] = 1;
    record_[kRecordInteger + 1] = 0;
    kit_.KitSetFocus(field::VolumeName);
    kit_.KitShowForm();
    kit_.KitMouseShow();
    kit_.KitMousePlace(20, 30);
  }

  // The volume file is read a page at a time and stays open, positioned
  // after the last name shown, while the screen waits.
  // Opened between two changes of another session, with the count of the
  // file opened: the pages never run past its end or stop short of it.
  void OpenVolumeFile() {
    dos::Dos::Hold hold = HoldForReading(ctx_.dos);
    RecountIfChanged(files_, ctx_.state.status, ctx_.state.settings);
    volumes_ = files_.Open(kVolumeFile, dos::OpenMode::Input);
    files_.ReadItem(volumes_);  // the header line
  }

  void ShowVolumes() {
    OpenVolumeFile();
    ctx_.WriteStatusFigures();
    ShowPage();
  }

  void ShowPage() {
    for (int row = kFirstRow; row <= kLastRow; ++row)
      kit_.KitWindowPrint(row, kAreaColumn, NameAttr(), std::string(kAreaWidth, ' '));
    int row = kFirstRow;
    size_t column = 0;
    const int64_t count = ctx_.state.status.VolumeCount;
    for (int64_t k = pageStart_; k <= count; ++k) {
      const std::string line = files_.ReadItem(volumes_);
      kit_.KitWindowPrint(row, kNameColumns[column], NameAttr(), VolumeLineName(line));
      ++row;
      if (row > kLastRow) {
        row = kFirstRow;
        if (++column == kNameColumns.size()) {
          pageStart_ = k + 1;
          return;
        }
      }
    }
    // Past the last volume: the next page starts again with the first.
    files_.CloseAll();
    OpenVolumeFile();
    pageStart_ = 1;
  }

  void Delete() {
    files_.CloseAll();
    kit_.KitOpenShowWindow(0, 0, 5, 40, kit::KitColor(15, 4), 1, 1, 1);
    kit_.KitWindowPrintCentred(2, kit::KitColor(30, 4), "....... Deleting Volume .......");
    kit_.Refresh();  // on screen while the files are rewritten, not only after

    // The name is compared as the exact 11 characters of the field.
    const std::string name(record_.begin(), record_.begin() + kVolumeNameWidth);
    {
      // Counted under the same hold: the figures are those of this change.
      dos::Dos::Hold hold = HoldForChange(ctx_.dos);
      DeleteVolumeFiles(files_, name);
      ComputeStatus(0, files_, ctx_.state.status, ctx_.state.settings);
    }

    kit_.KitCloseTopWindow();
    std::fill(record_.begin(), record_.begin() + kNameFieldWidth, ' ');
    kit_.KitSetFocus(field::VolumeName);
    pageStart_ = 1;
  }

  context::Context& ctx_;
  kit::Kit& kit_;
  CatalogueFiles files_;
  std::array<uint8_t, res::Record::DeleteVolume>& record_;
  int window_ = 0;
  int volumes_ = 0;
  int64_t pageStart_ = 1;
};

}  // namespace

void DeleteVolume(context::Context& ctx) { DeleteScreen(ctx).Run(); }

}  // namespace screens
