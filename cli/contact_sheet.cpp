// The contact sheet is one HTML file that needs nothing else: each thumbnail
// is inside it as a data: URI, it holds no script, and its content policy
// forbids fetching anything, so it opens the same with no network. Every
// text from the catalogue or the disk is escaped.
#include "cli/contact_sheet.h"

#include <glib.h>

#include <ctime>
#include <map>
#include <ostream>
#include <vector>

#include "catalogue/lines.h"
#include "cli/search.h"
#include "cli/text_out.h"

namespace cli {
namespace {

// Everything written before the volumes. ContactSheet writes it once, then one section per volume,
// and then closes body and html itself. In print, each section after the first starts a new A4
// page, a figure is never split across pages, and a heading stays with the figures that follow it.
constexpr const char* kHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; img-src data:; style-src 'unsafe-inline'">
<title>Pictures</title>
<style>
body { font: 12px sans-serif; margin: 16px; color: #000; background: #fff; }
h2 { font-size: 15px; border-bottom: 1px solid #888; margin: 20px 0 8px; }
.sheet { display: flex; flex-wrap: wrap; gap: 10px; }
figure { width: 170px; margin: 0; break-inside: avoid; page-break-inside: avoid; }
.thumb { width: 170px; height: 164px; display: flex; align-items: center; justify-content: center; }
.thumb img { display: block; max-width: 160px; max-height: 160px; }
.none { width: 150px; height: 100px; border: 1px dashed #999; color: #777; display: flex;
        align-items: center; justify-content: center; }
figcaption { overflow-wrap: anywhere; line-height: 1.3; }
figcaption b { display: block; }
@page { size: A4; margin: 12mm; }
@media print {
  body { margin: 0; font-size: 9pt; }
  section { break-before: page; }
  section:first-of-type { break-before: auto; }
  h2 { break-after: avoid; }
}
</style>
</head>
<body>
)";

// One entry on the sheet: the raw catalogue line, its GIF.DB facts when they are known, and the
// thumbnail bytes. The bytes stay empty when nothing was fetched or fetching failed, and
// WriteFigure then draws the "no thumbnail" box.
struct Picture {
  std::string line;
  std::optional<catalogue::PictureFacts> facts;
  std::string thumbnail;
};

// Seconds formatted as local time "YYYY-MM-DD HH:MM". It returns an empty text when there is no
// time, when localtime_r fails or when strftime writes nothing, and WriteFigure then leaves the
// date out of the caption.
std::string Date(const std::optional<int64_t>& modified) {
  if (!modified) return "";
  std::time_t t = static_cast<std::time_t>(*modified);
  std::tm tm{};
  char text[32];
  if (!localtime_r(&t, &tm) || !std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &tm)) return "";
  return text;
}

// glib returns a newly allocated C string, so it is copied into a std::string and then released
// with g_free.
std::string Base64(const std::string& bytes) {
  gchar* text = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string out(text);
  g_free(text);
  return out;
}

// The bold name is the long name from the facts when there are any; otherwise it is the line's
// base name with its trailing blanks removed. Every part passes through Printable or PrintableUtf8
// and then HtmlEscaped before it is written.
void WriteFigure(std::ostream& out, const Picture& p) {
  const std::string shortName =
      Printable(catalogue::WithoutTrailingBlanks(catalogue::BaseNameOf(p.line)), Encoding::Utf8);
  const std::string name = p.facts ? PrintableUtf8(p.facts->longName, Encoding::Utf8) : shortName;
  out << "<figure><div class=\"thumb\">";
  if (p.thumbnail.empty()) {
    out << "<div class=\"none\" role=\"img\" aria-label=\"" << HtmlEscaped(name) << "\">no thumbnail</div>";
  } else {
    // The bytes are embedded as a data URI labelled image/jpeg. The alt text repeats the escaped
    // name, as the aria-label does for the empty box.
    out << "<img src=\"data:image/jpeg;base64," << Base64(p.thumbnail) << "\" alt=\"" << HtmlEscaped(name) << "\">";
  }
  out << "</div><figcaption><b>" << HtmlEscaped(name) << "</b>";
  // The line: name, volume, size, date, width x height, folder.
  std::vector<std::string> parts;
  parts.push_back(shortName);
  parts.push_back(Printable(catalogue::WithoutTrailingBlanks(catalogue::CatalogueLineVolume(p.line)), Encoding::Utf8));
  if (p.facts) {
    parts.push_back(std::to_string(p.facts->size) + " bytes");
    if (auto date = Date(p.facts->modified); !date.empty()) parts.push_back(date);
    if (p.facts->width && p.facts->height)
      parts.push_back(std::to_string(*p.facts->width) + "x" + std::to_string(*p.facts->height));
    if (!p.facts->folder.empty()) parts.push_back(PrintableUtf8(p.facts->folder, Encoding::Utf8));
  } else {
    // With no facts, the line's k value stands in for its size: a KValue of 250 gives "250k".
    parts.push_back(std::to_string(catalogue::KValue(p.line)) + "k");
  }
  // The separator is markup and is written unescaped; only the parts are escaped. For example,
  // parts {A, VOL, 1200 bytes} give "A &middot; VOL &middot; 1200 bytes".
  for (size_t i = 0; i < parts.size(); ++i) out << (i ? " &middot; " : "") << HtmlEscaped(parts[i]);
  out << "</figcaption></figure>\n";
}

}  // namespace

// Works byte by byte. The five characters that can open markup or close an attribute quoted with
// either quote mark are replaced, and every other byte, including UTF-8 sequences, is copied
// unchanged. The reserved size is only a lower bound, since each replacement grows the text.
std::string HtmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// Search calls the lambda for each line it passes, and the pictures collect in a std::map keyed by
// the raw volume field. Sections therefore come out in the map's byte order of those keys, while
// the pictures in a section keep the order Search gave. On kTrouble nothing is written; any other
// status still produces the page and returns kOk.
int ContactSheet(const Folder& folder, const FactFilter& filter, Io io) {
  // Grouped by volume, each in catalogue order; a thumbnail is fetched only
  // for a picture that goes on the sheet.
  std::map<std::string, std::vector<Picture>> volumes;
  const int status = Search(folder, {}, filter, io,
                            [&](const std::string& item, const std::optional<catalogue::PictureFacts>& known,
                                Facts& all) {
                              Picture p{item, known, ""};
                              // A thumbnail is asked for only when the line has facts and a store
                              // is open. A FactsError is reported through Complain, which speaks
                              // once, and the picture still appears with an empty thumbnail.
                              if (known && all.Store()) {
                                try {
                                  p.thumbnail = all.Store()->Thumbnail(known->volume, known->ordinal);
                                } catch (const catalogue::FactsError& e) {
                                  all.Complain(e.what());
                                }
                              }
                              // The key keeps the volume field as the line holds it, trailing
                              // blanks included. The blanks are trimmed only for the heading.
                              volumes[std::string(catalogue::CatalogueLineVolume(item))].push_back(std::move(p));
                            });
  if (status == kTrouble) return status;
  io.out << kHead << "<h1>Pictures</h1>\n";
  // An empty result still gives a whole, valid page.
  if (volumes.empty()) io.out << "<p>No pictures.</p>\n";
  for (const auto& [volume, pictures] : volumes) {
    io.out << "<section>\n<h2>"
           << HtmlEscaped(Printable(catalogue::WithoutTrailingBlanks(volume), Encoding::Utf8))
           << "</h2>\n<div class=\"sheet\">\n";
    for (const Picture& p : pictures) WriteFigure(io.out, p);
    io.out << "</div>\n</section>\n";
  }
  io.out << "</body>\n</html>\n";
  return kOk;
}

}  // namespace cli
