#include <cmath>
#include <string>

#include "artwork/generator/Layout.h"
#include "artwork/generator/Style.h"
#include "keyboard/KeyTable.h"

namespace {

enum class Kind {
  Letter, // capital upper left, small letter lower right
  Symbol, // shifted character upper left, unshifted lower right
  Named,  // English name over Chinese name, or one Chinese line
  Toggle, // a named key with a socket for its indicator dot at the left end
  Arrow,  // a white arrow in a blue disc
  Move,   // the four-way arrow followed by a word
};

struct Key {
  std::string name;
  int x, y, w, h;
  Kind kind;
  std::string upper, lower; // for an arrow, upper holds the direction: "up", "down", ...
};

// The table writes the arrow keys' legends as arrows.
std::string ArrowDirection(std::string_view legend) {
  if (legend == "↑") return "up";
  if (legend == "↓") return "down";
  if (legend == "←") return "left";
  if (legend == "→") return "right";
  return "";
}

Kind DrawingOf(const TKeyDef& key) {
  switch (key.Kind) {
  case TKeyKind::Letter: return Kind::Letter;
  case TKeyKind::Symbol: return Kind::Symbol;
  case TKeyKind::Toggle: return Kind::Toggle;
  case TKeyKind::Plain:
  case TKeyKind::InputMethod: break;
  }
  return ArrowDirection(key.Upper).empty() ? Kind::Named : Kind::Arrow;
}

Key FromTable(const TKeyDef& key) {
  Key k{"frmKey.btn" + std::to_string(key.Number),
        key.Left,
        key.Top,
        key.Width,
        key.Height,
        DrawingOf(key),
        std::string(key.Upper),
        std::string(key.Lower)};
  if (k.kind == Kind::Arrow) {
    k.upper = ArrowDirection(key.Upper);
    k.lower.clear();
  }
  return k;
}

Key FromTable(const TControlKeyDef& key) {
  return {"frmKey." + std::string(key.Name),
          key.Left,
          key.Top,
          key.Width,
          key.Height,
          key.Name == "btnMove" ? Kind::Move : Kind::Named,
          std::string(key.Legend),
          ""};
}

// The keys of the shared table in its order, with the two control keys put in their row before
// the first key to their right, so the pictures come out in reading order.
const std::vector<Key>& Keys() {
  static const std::vector<Key> keys = [] {
    std::vector<Key> k;
    size_t control = 0;
    for (const TKeyDef& key : kKeys) {
      while (control < kControlKeys.size() && kControlKeys[control].Top == key.Top &&
             kControlKeys[control].Left < key.Left)
        k.push_back(FromTable(kControlKeys[control++]));
      k.push_back(FromTable(key));
    }
    while (control < kControlKeys.size()) k.push_back(FromTable(kControlKeys[control++]));
    return k;
  }();
  return keys;
}

// The indicator dots lie at (3, 19) on the Caps Lock and Shift keys.
constexpr int kDotX = 3, kDotY = 19, kDot = 14;

bool IsAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// Two characters, one upper left and one lower right, each on its own baseline so that
// small marks (comma, grave accent) sit where they belong in the line. Letters hug the
// corners; symbols, whose widths vary far more, are centred in their quarter of the key.
void PaintCorners(cairo_t* cr, const Key& k, State state, double upper_px, double lower_px, bool centred) {
  Ink ink = Style::KeyLegendInk(state);
  Text up(cr, k.upper, {upper_px, true});
  cairo_new_path(cr);
  double ux = centred ? std::round(4 + (k.w * 0.5 - 4 - up.InkWidth()) / 2) : 7;
  up.PathOnBaseline(ux, std::round(5 + upper_px * 0.74));
  PaintPath(cr, ink);
  Text low(cr, k.lower, {lower_px, true});
  cairo_new_path(cr);
  double lx = centred ? std::round(k.w * 0.5 + (k.w * 0.5 - 4 - low.InkWidth()) / 2) : k.w - 7 - low.InkWidth();
  low.PathOnBaseline(lx, k.h - 8);
  PaintPath(cr, ink);
}

void PaintNamed(cairo_t* cr, const Key& k, State state, double left) {
  Ink ink = Style::KeyLegendInk(state);
  double cx = (left + k.w) / 2.0;
  auto line = [&](const std::string& s, double baseline, double px) {
    Font f{px, true};
    double room = k.w - left - 8;
    for (;;) {
      Text t(cr, s, f);
      if (t.InkWidth() <= room || f.px <= 9) {
        cairo_new_path(cr);
        t.PathOnBaseline(std::round(cx - t.InkWidth() / 2), baseline);
        PaintPath(cr, ink);
        return;
      }
      f.px -= 0.5;
    }
  };
  if (k.lower.empty()) {
    Text t(cr, k.upper, {15, true});
    line(k.upper, std::round(k.h / 2.0 + t.InkAscent() / 2), 15);
    return;
  }
  line(k.upper, IsAscii(k.upper) ? 19.5 : 20.5, IsAscii(k.upper) ? 12.5 : 13);
  line(k.lower, 36.5, 13);
}

void PaintArrow(cairo_t* cr, const Key& k, State state) {
  double angle = k.upper == "up" ? -M_PI / 2 : k.upper == "down" ? M_PI / 2 : k.upper == "left" ? M_PI : 0;
  double cx = k.w / 2.0, cy = k.h / 2.0;
  // In the hover cell the arrow takes the legend blue and the disc turns white.
  Rgb top = Rgb8(96, 160, 255), bottom = Rgb8(10, 64, 200), arrow = Style::kWhite;
  if (state == kPressed) {
    top = Rgb8(60, 110, 210);
    bottom = Rgb8(6, 40, 150);
  } else if (state == kHover) {
    top = Style::kWhite;
    bottom = Rgb8(206, 226, 255);
    arrow = Style::kLegendBlue;
  }
  Style::GlossyDisc(cr, cx, cy, 14.5, top, bottom, Style::kDarkBlue);
  cairo_new_path(cr);
  Glyph::BlockArrow(cr, cx, cy, 19, angle);
  Ink ink;
  ink.fill = arrow;
  ink.shadow = state == kHover ? 0 : 0.35;
  PaintPath(cr, ink);
}

void PaintMove(cairo_t* cr, const Key& k, State state) {
  Text t(cr, k.upper, {15, true});
  const double arrows = 22, gap = 4;
  double left = std::round((k.w - arrows - gap - t.InkWidth()) / 2);
  cairo_new_path(cr);
  Glyph::MoveArrows(cr, left + arrows / 2, k.h / 2.0, arrows);
  Ink arrow;
  arrow.fill = state == kPressed ? Rgb8(10, 64, 190) : Style::kAccentBlue;
  arrow.outline = 2.4;
  arrow.outline_color = Style::kWhite;
  PaintPath(cr, arrow);
  double baseline = std::round(k.h / 2.0 + t.InkAscent() / 2);
  cairo_new_path(cr);
  t.PathOnBaseline(left + arrows + gap, baseline);
  PaintPath(cr, Style::KeyLegendInk(state));
}

void PaintKey(cairo_t* cr, const Key& k, State state) {
  Style::KeyFace(cr, k.w, k.h, state);
  switch (k.kind) {
  case Kind::Letter: PaintCorners(cr, k, state, 20, 16, false); break;
  case Kind::Symbol: PaintCorners(cr, k, state, 20, 21, true); break;
  case Kind::Named: PaintNamed(cr, k, state, 0); break;
  case Kind::Toggle:
    // An unlit socket where the indicator dot shows when the toggle is on.
    cairo_arc(cr, kDotX + kDot / 2.0, kDotY + kDot / 2.0, kDot / 2.0, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0.12, 0.02, 0.45);
    cairo_fill(cr);
    cairo_arc(cr, kDotX + kDot / 2.0, kDotY + kDot / 2.0 + 0.6, kDot / 2.0 - 1.5, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.55, 0.75, 0.55, 0.35);
    cairo_fill(cr);
    PaintNamed(cr, k, state, kDotX + kDot + 1);
    break;
  case Kind::Arrow: PaintArrow(cr, k, state); break;
  case Kind::Move: PaintMove(cr, k, state); break;
  }
}

// The keyboard's background: a deep green, lit from the top, so the lighter keys stand out.
Image KeyboardBackground() {
  Image img(726, 266);
  Ctx cr(img);
  Style::VerticalGradient(cr, 0, 0, 726, 266, {Rgb8(58, 124, 66), Rgb8(30, 88, 42), Rgb8(16, 60, 28)});
  cairo_pattern_t* glow = cairo_pattern_create_radial(363, -60, 40, 363, -60, 420);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.16);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
  cairo_rectangle(cr, 0, 0, 726, 266);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  Style::VerticalGradient(cr, 0, 0, 726, 1, {Rgb8(140, 196, 140)});
  return img;
}

// The indicator: a blue dot with a light cyan centre and a dark blue rim.
Image Dot() {
  Image art(kDot, kDot);
  Ctx cr(art);
  double c = kDot / 2.0;
  cairo_arc(cr, c, c, c, 0, 2 * M_PI);
  SetSource(cr, Style::kDarkBlue);
  cairo_fill(cr);
  cairo_arc(cr, c, c, c - 1.3, 0, 2 * M_PI);
  cairo_pattern_t* p = cairo_pattern_create_radial(c, c - 0.5, 0.5, c, c, c - 1.3);
  AddStop(p, 0, Rgb8(200, 255, 255));
  AddStop(p, 0.35, Rgb8(90, 220, 255));
  AddStop(p, 0.8, Rgb8(16, 110, 240));
  AddStop(p, 1, Rgb8(10, 70, 190));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_save(cr);
  cairo_translate(cr, c, 3.6);
  cairo_scale(cr, 3.6, 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_fill(cr);
  return art;
}

} // namespace

void BuildKeyboard(Catalog& catalog) {
  const std::string section = "Kelpad keyboard window";
  const Image& bg = catalog.Add(section, "frmKey.img1", Format::Jpeg, KeyboardBackground()).image;
  for (const auto& k : Keys()) {
    Image strip = MakeStrip(
        k.w, k.h, [&](cairo_t* cr, State s) { PaintKey(cr, k, s); }, bg, k.x, k.y);
    catalog.Add(section, k.name, Format::Png24, std::move(strip));
  }
  // The dot lies over the Caps Lock and Shift keys; its rim is composed over their resting face.
  const Image& caps = catalog.Find("frmKey.btn16").image;
  catalog.Add(section, "frmKey.imgCap", Format::Png24, KeyOnto(Dot(), caps.Crop(kDotX, kDotY, kDot, kDot)));
  catalog.AddAlias("frmKey.imgShift", "frmKey.imgCap");
}

const std::vector<Placed>& KeyboardLayout() {
  static const std::vector<Placed> placed = [] {
    std::vector<Placed> v{{"frmKey.img1", 0, 0, 1}};
    for (const auto& k : Keys()) v.push_back({k.name, k.x, k.y, 4});
    return v;
  }();
  return placed;
}
