// `show`: the lines `find` gives, each followed by its thumbnail drawn in the
// terminal by libchafa: with the terminal's own graphics (sixels, kitty,
// iTerm) where chafa's detection finds them, else with symbols in the
// terminal's colours; ASCII symbols under a locale without UTF-8.
#include <chafa.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <ostream>

#include "cli/show.h"
#include "cli/search.h"
#include "pictures/pictures.h"

namespace cli {
namespace {

struct TermInfoFree {
  void operator()(ChafaTermInfo* t) const { chafa_term_info_unref(t); }
};
using TermInfo = std::unique_ptr<ChafaTermInfo, TermInfoFree>;

// What the terminal speaks, by chafa's detection; a format or colours asked
// for by name are spoken whatever the terminal, with chafa's fallback
// sequences.
TermInfo DetectTerminal(bool forced) {
  gchar** env = g_get_environ();
  TermInfo info(chafa_term_db_detect(chafa_term_db_get_default(), env));
  g_strfreev(env);
  if (forced) {
    TermInfo fallback(chafa_term_db_get_fallback_info(chafa_term_db_get_default()));
    chafa_term_info_supplement(info.get(), fallback.get());
  }
  return info;
}

ChafaPixelMode PixelMode(const ShowOptions& o, const ChafaTermInfo* t) {
  if (o.format == "sixels") return CHAFA_PIXEL_MODE_SIXELS;
  if (o.format == "kitty") return CHAFA_PIXEL_MODE_KITTY;
  if (o.format == "iterm") return CHAFA_PIXEL_MODE_ITERM2;
  if (o.format == "symbols") return CHAFA_PIXEL_MODE_SYMBOLS;
  if (chafa_term_info_have_seq(t, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) return CHAFA_PIXEL_MODE_KITTY;
  if (chafa_term_info_have_seq(t, CHAFA_TERM_SEQ_BEGIN_SIXELS)) return CHAFA_PIXEL_MODE_SIXELS;
  if (chafa_term_info_have_seq(t, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) return CHAFA_PIXEL_MODE_ITERM2;
  return CHAFA_PIXEL_MODE_SYMBOLS;
}

ChafaCanvasMode CanvasMode(const ShowOptions& o, const ChafaTermInfo* t) {
  if (o.colors == "none") return CHAFA_CANVAS_MODE_FGBG;
  if (o.colors == "16") return CHAFA_CANVAS_MODE_INDEXED_16;
  if (o.colors == "256") return CHAFA_CANVAS_MODE_INDEXED_240;
  if (o.colors == "full") return CHAFA_CANVAS_MODE_TRUECOLOR;
  if (chafa_term_info_have_seq(t, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT)) return CHAFA_CANVAS_MODE_TRUECOLOR;
  if (chafa_term_info_have_seq(t, CHAFA_TERM_SEQ_SET_COLOR_FGBG_256)) return CHAFA_CANVAS_MODE_INDEXED_240;
  if (chafa_term_info_have_seq(t, CHAFA_TERM_SEQ_SET_COLOR_FGBG_16)) return CHAFA_CANVAS_MODE_INDEXED_16;
  return CHAFA_CANVAS_MODE_FGBG;
}

// The cells a picture may take: --size, else the terminal's (less a line
// for the picture's own line), else 80x24.
std::pair<int, int> Cells(const ShowOptions& o) {
  if (o.size) return *o.size;
  winsize ws{};
  if (o.terminal && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 1)
    return {ws.ws_col, ws.ws_row - 1};
  return {80, 24};
}

std::string Draw(const pictures::Image& image, const ShowOptions& o, ChafaTermInfo* term) {
  auto [columns, rows] = Cells(o);
  gint w = columns, h = rows;
  // Cells are about twice as tall as wide.
  chafa_calc_canvas_geometry(image.width, image.height, &w, &h, 0.5f, TRUE, FALSE);
  w = std::max(1, w);
  h = std::max(1, h);
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, w, h);
  chafa_canvas_config_set_cell_geometry(config, 8, 16);
  chafa_canvas_config_set_pixel_mode(config, PixelMode(o, term));
  chafa_canvas_config_set_canvas_mode(config, CanvasMode(o, term));
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  const char* codeset = nl_langinfo(CODESET);
  const bool utf8 = codeset && (std::string_view(codeset) == "UTF-8" || std::string_view(codeset) == "utf8");
  chafa_symbol_map_add_by_tags(symbols, utf8 ? ChafaSymbolTags(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                                               CHAFA_SYMBOL_TAG_SPACE)
                                             : CHAFA_SYMBOL_TAG_ASCII);
  if (utf8) chafa_symbol_map_remove_by_tags(symbols, CHAFA_SYMBOL_TAG_WIDE);
  chafa_canvas_config_set_symbol_map(config, symbols);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, image.rgb.data(), image.width, image.height,
                               image.width * 3);
  GString* text = chafa_canvas_print(canvas, term);
  std::string out(text->str, text->len);
  g_string_free(text, TRUE);
  chafa_canvas_unref(canvas);
  chafa_symbol_map_unref(symbols);
  chafa_canvas_config_unref(config);
  return out;
}

}  // namespace

int Show(const Folder& folder, const std::vector<std::string>& patterns, const FactFilter& filter,
         const ShowOptions& options, Io io) {
  // Without a terminal the lines alone, unless a drawing is asked for.
  const bool draw = options.terminal || !options.format.empty();
  TermInfo term = draw ? DetectTerminal(!options.format.empty() || !options.colors.empty()) : nullptr;
  return Search(folder, patterns, filter, io,
                [&](const std::string& item, const std::optional<catalogue::PictureFacts>& known, Facts& all) {
                  io.out << FoundLine(item, known) << '\n';
                  if (!draw || !known || !all.Store()) return;
                  std::string jpeg;
                  try {
                    jpeg = all.Store()->Thumbnail(known->volume, known->ordinal);
                  } catch (const catalogue::FactsError& e) {
                    all.Complain(e.what());
                  }
                  if (auto image = pictures::DecodeThumbnail(jpeg)) {
                    io.out << Draw(*image, options, term.get());
                    // Symbols leave the cursor on their last row; graphics below the picture.
                    io.out << "\x1b[0m\n";
                  }
                });
}

}  // namespace cli
