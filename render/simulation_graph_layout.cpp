#include "simulation_graph_layout.h"

#include <algorithm>

#include "simulation_graph_captions.h"

namespace render {

namespace {

// A rectangle grown to hold others; empty until the first one.
struct Bounds {
    bool any = false;
    Rect r;
    void add(const Rect& x) {
        if (!any) {
            r = x;
            any = true;
            return;
        }
        r.left = std::min(r.left, x.left);
        r.top = std::min(r.top, x.top);
        r.right = std::max(r.right, x.right);
        r.bottom = std::max(r.bottom, x.bottom);
    }
};

Rect textRect(Surface& s, const PlacedText& t) {
    const Size e = s.textExtent(t.text);
    return Rect{t.x, t.y, t.x + e.cx - 1, t.y + e.cy - 1};
}

// The Symbol font heights: (work-area height + add) / by, or lh + 2 when that is not above lh.
int32_t symbolHeight(int32_t areaHeight, int32_t add, int32_t by, int32_t lh) {
    const int32_t h = (areaHeight + add) / by;
    return h <= lh ? lh + 2 : h;
}

// The extent of an etalon cell as drawEtalonCell draws it: its letter, the plot below it, the
// zero line 5 pixels beyond the right edge and a highlight one more pixel round it.
Rect etalonCellExtent(const Rect& cell, int32_t lh) {
    const int32_t h = cell.bottom - cell.top;
    return Rect{cell.left - 3, cell.top, cell.right + 6, cell.top + 1 + lh + lh / 4 + h + 1};
}

}  // namespace

Rect AlphabetPanelLayout::cell(int32_t i, int32_t lh) const {
    const int32_t c = rows > 0 ? i / rows : 0, r = rows > 0 ? i % rows : 0;
    const int32_t x = left + marginX + c * (cellWidth + 2 * marginX);
    const int32_t y = top + gapY + r * (cellHeight + halfGapY + lh);
    return Rect{x, y, x + cellWidth, y + cellHeight};
}

int32_t PatternPanelLayout::rowTop(int32_t r) const {
    return tuples ? top + padY / 2 + r * (itemHeight + padY) : top + padY;
}

Rect PatternPanelLayout::cell(int32_t r, int32_t c, int32_t lh) const {
    const int32_t x = left + padX + c * (itemWidth + padX);
    const int32_t y = rowTop(r);
    return Rect{x + padX, y - padY - 1, x + itemWidth - 2 * padX, y + itemHeight - 2 * padY - lh};
}

Rect PatternPanelLayout::rowRect(int32_t r) const {
    const int32_t y = rowTop(r);
    return Rect{left + padX, y, left + padX + width, y + itemHeight + padY};
}

std::vector<std::string> breakLine(Surface& s, const std::string& text, int32_t width) {
    std::vector<std::string> lines;
    std::string rest = text;
    while (width > 0 && s.textExtent(rest).cx > width &&
           rest.find_first_not_of(' ') != std::string::npos) {
        size_t cut = std::string::npos;
        for (size_t p = 1; p < rest.size(); ++p)
            if (rest[p] == ' ' && rest[p - 1] != ' ' && s.textExtent(rest.substr(0, p)).cx <= width)
                cut = p;
        if (cut == std::string::npos) {
            cut = 1;
            while (cut + 1 < rest.size() && s.textExtent(rest.substr(0, cut + 1)).cx <= width)
                ++cut;
        }
        lines.push_back(rest.substr(0, cut));
        rest = rest.substr(cut);
    }
    lines.push_back(rest);
    return lines;
}

namespace {

// What the steps of the layout share.
struct Frame {
    Surface& s;
    const GraphLayoutInput& in;
    SimulationGraphLayout& out;
    int32_t lh;            // line height
    int32_t x0;            // left of the text column
    int32_t contentRight;  // right of the text column, left of the alphabet panel
    int32_t bottomLimit;   // lowest row the graphs may use
    int32_t contentWidth() const { return contentRight - x0 + 1; }
};

// The alphabet panel, as the series view's alphabet column. Returns the cell height the panel
// has with eight rows, which the pattern panel's cells follow.
int32_t layOutAlphabetPanel(Surface& s, const GraphLayoutInput& in, SimulationGraphLayout& out) {
    const Rect& wa = in.workArea;
    const int32_t lh = in.lineHeight;
    const int32_t W = wa.right - wa.left + 1, H = wa.bottom - wa.top + 1;
    AlphabetPanelLayout& a = out.alphabet;
    a.marginX = 12 * W / 1000;
    a.gapY = (15 * H + 500) / 1000;
    a.halfGapY = (15 * H + 1000) / 2000;
    a.cellWidth = 50 * W / 1000;
    a.width = 2 * (a.cellWidth + 2 * a.marginX) + a.marginX / 2;
    a.left = wa.right - a.width - a.marginX + 1;
    a.top = wa.top + a.gapY + lh / 2;
    const int32_t space = wa.bottom - a.top - (lh + lh / 4 - 3);
    a.rows = (in.requiredCount + 1) / 2;
    a.cellHeight = (space - 2 * a.gapY) / 8 - (a.halfGapY + lh);
    const int32_t naturalCellHeight = a.cellHeight;
    a.height = (a.cellHeight + a.halfGapY + lh) * a.rows + 2 * a.gapY;
    if (a.height > space && a.rows > 0) {
        a.cellHeight = (space - 2 * a.gapY) / a.rows - (a.halfGapY + lh);
        a.height = space;
    }
    a.caption = {a.left + 7, a.top - a.gapY, alphabetCaption(in.requiredCount, a.width)};
    Bounds b;
    b.add(textRect(s, a.caption));
    b.add(Rect{a.left, a.top, a.left + a.width + 1, a.top + a.height + 1});
    for (int32_t i = 0; i < in.requiredCount; ++i)
        b.add(etalonCellExtent(a.cell(i, lh), lh));
    out.blocks.push_back({"alphabet panel", b.r});
    return naturalCellHeight;
}

// The caption block from `y` down, its items broken to the column's width; returns the row
// below it.
int32_t layOutCaptions(const Frame& f, int32_t y) {
    Bounds b;
    for (const std::string& item : f.in.captionLines) {
        for (std::string& line : breakLine(f.s, item, f.contentWidth())) {
            PlacedText t{f.x0, y, std::move(line)};
            if (!t.text.empty())
                b.add(textRect(f.s, t));
            f.out.captionLines.push_back(std::move(t));
            y += f.lh + 1;
        }
    }
    if (b.any)
        f.out.blocks.push_back({"caption block", b.r});
    return y;
}

// The information lines from `y` down (an empty one leaves its row blank); returns the row
// below them.
int32_t layOutInfoLines(const Frame& f, int32_t y) {
    Bounds b;
    for (const std::string& line : f.in.infoLines) {
        PlacedText t{f.x0, y, line};
        if (!t.text.empty()) {
            b.add(textRect(f.s, t));
            f.out.infoLines.push_back(std::move(t));
        }
        y += f.lh + 1;
    }
    if (b.any)
        f.out.blocks.push_back({"information lines", b.r});
    return y;
}

// The pattern panel's padding and item size, and its width within `available` (at least the
// caption's width and some room).
void sizePatternPanel(const Frame& f, int32_t naturalCellHeight, int32_t captionWidth) {
    const AlphabetPanelLayout& a = f.out.alphabet;
    PatternPanelLayout& p = f.out.pattern;
    const int32_t m = f.in.patternItems;
    int32_t available;
    if (p.tuples) {
        p.padY = (a.gapY >> 3) + 1;
        p.padX = (a.marginX >> 3) + 1;
        p.itemWidth = a.cellWidth;
        p.itemHeight = ((naturalCellHeight + 2 * p.padY + f.lh) * 8 + 5) / 9;
        available = f.contentWidth() / 3;
    } else {
        p.padY = (a.gapY >> 2) + 1;
        p.padX = (a.marginX >> 2) + 1;
        p.itemWidth = a.cellWidth + 2 * p.padX;
        p.itemHeight = naturalCellHeight + 2 * p.padY + f.lh;
        available = f.contentWidth();
    }
    p.width = (p.itemWidth + p.padX) * m + p.padX + 1;
    if (p.width > available) {
        p.width = available;
        p.itemWidth = (p.width - p.padX - 1) / m - p.padX;
        p.width = (p.itemWidth + p.padX) * m + p.padX + 1;
    }
    if (p.width < captionWidth + 20)
        p.width = captionWidth + 20;
}

// Rows lower than the room (`budget`) allows, down to cells of a letter and a flat trace; rows
// that do not fit even then are left out.
void fitPatternRows(PatternPanelLayout& p, int32_t rows, int32_t budget, int32_t lh) {
    const int32_t rowPad = p.tuples ? p.padY : 2 * p.padY;
    const int32_t least = lh + p.padY + 3;
    const auto heightFor = [&](int32_t n) { return (p.itemHeight + p.padY) * n + p.padY; };
    p.rowsShown = rows;
    if (!p.tuples) {
        if (p.itemHeight + rowPad > budget)
            p.itemHeight = std::max(least, budget - rowPad);
        p.height = p.itemHeight + rowPad;
        return;
    }
    if (heightFor(rows) > budget)
        p.itemHeight = std::max(least, (budget - p.padY) / rows - p.padY);
    while (p.rowsShown > 0 && heightFor(p.rowsShown) > budget)
        --p.rowsShown;
    p.height = heightFor(p.rowsShown);
}

// The pattern panel at `sectionTop`, if one is drawn: a column of tuple rows beside the graph
// (which moves right), or one row above it (which moves down). `graphLeast` is the least height
// of the graph's part.
void layOutPatternPanel(const Frame& f, int32_t sectionTop, int32_t naturalCellHeight,
                        int32_t graphLeast, int32_t& graphLeft, int32_t& graphTop) {
    const GraphLayoutInput& in = f.in;
    if (!in.pattern || in.patternItems <= 0 || (in.patternTuples && in.patternRows <= 0))
        return;
    PatternPanelLayout& p = f.out.pattern;
    const int32_t lh = f.lh;
    p.shown = true;
    p.tuples = in.patternTuples;
    p.caption.text = p.tuples ? " pattern tuples " : " pattern tuple ";
    const Size caption = f.s.textExtent(p.caption.text);
    const int32_t th = caption.cy, tw = caption.cx;
    p.top = sectionTop + th / 2 + th / 4;
    sizePatternPanel(f, naturalCellHeight, tw);
    const int32_t budget = p.tuples ? f.bottomLimit - p.top : f.bottomLimit - p.top - graphLeast;
    fitPatternRows(p, p.tuples ? in.patternRows : 1, budget, lh);
    p.left = f.x0;
    p.caption.x = p.left + p.width - tw - 10;
    p.caption.y = p.top - (th / 2 + th / 4);
    Bounds b;
    b.add(textRect(f.s, p.caption));
    b.add(Rect{p.left, p.top - lh / 4 + 1, p.left + p.width, p.top + p.height});
    for (int32_t r = 0; r < p.rowsShown; ++r)
        b.add(etalonCellExtent(p.cell(r, in.patternItems - 1, lh), lh));
    f.out.blocks.push_back({"pattern panel", b.r});
    if (p.tuples)
        graphLeft = b.r.right + 2 * f.out.alphabet.marginX + 10;
    else
        graphTop = b.r.bottom + lh / 2;
}

// The formula and font lines above the graph box, from the graph's corner; returns the lowest
// row they use.
int32_t layOutFormulaAndFontLines(const Frame& f, int32_t graphLeft, int32_t graphTop,
                                  Size formula) {
    SimulationGraphLayout& out = f.out;
    const bool hasFormula = !f.in.formula.empty();
    int32_t rowBottom = graphTop - 1;
    if (hasFormula) {
        out.formula = {graphLeft, graphTop, f.in.formula};
        out.blocks.push_back({"formula line", Rect{graphLeft, graphTop, graphLeft + formula.cx - 1,
                                                   graphTop + formula.cy - 1}});
        rowBottom = graphTop + formula.cy - 1;
    }
    ScopedFont font(f.s, out.labelFont);
    out.fontLine.text = " " + std::to_string(out.labelFont.height) + " -> " +
                        std::to_string(out.obtainedLabelHeight);
    const Size e = f.s.textExtent(out.fontLine.text);
    out.fontLine.x = f.contentRight - e.cx + 1;
    out.fontLine.y = graphTop;
    if (hasFormula && graphLeft + formula.cx + 12 > out.fontLine.x) {
        out.fontLine.x = graphLeft;
        out.fontLine.y = rowBottom + 2;
    }
    const Rect r = textRect(f.s, out.fontLine);
    out.blocks.push_back({"font line", r});
    return std::max(rowBottom, r.bottom);
}

// The widths of the graph's labels in the current font.
struct LabelWidths {
    std::vector<std::string> values;  // the six value labels, bottom to top
    int32_t value = 0, curve = 0, noise = 0, blank = 0, sigma = 0;
};

LabelWidths measureLabels(Surface& s, const GraphLayoutInput& in) {
    LabelWidths w;
    for (int32_t i = 0; i <= 5; ++i) {
        w.values.push_back(valueLabel(i, in.axisTop));
        w.value = std::max(w.value, s.textExtent(w.values.back()).cx);
    }
    for (const std::string& label : in.curveLabels)
        w.curve = std::max(w.curve, s.textExtent(label).cx);
    for (int16_t sigma : in.noiseLevels)
        w.noise = std::max(w.noise, s.textExtent(noiseLabel(sigma)).cx);
    w.blank = s.textExtent(" ").cx;
    w.sigma = s.textExtent("s").cx;
    return w;
}

// The noise labels under the box and the sigma after them. Every fourth level is labelled, or
// every eighth, twelfth, ... when the labels would touch.
void placeNoiseLabels(Surface& s, const GraphLayoutInput& in, const LabelWidths& w,
                      GraphBoxLayout& g, int32_t noiseTop, Bounds& b) {
    int32_t every = 4;
    while (every * g.dx < w.noise + w.blank && every < 65536)
        every += 4;
    int32_t lastRight = g.left;
    for (int32_t k = 0; k < in.levels && k < int32_t(in.noiseLevels.size()); k += every) {
        const std::string text = noiseLabel(in.noiseLevels[size_t(k)]);
        const int32_t width = s.textExtent(text).cx;
        const size_t digits = text.find_first_not_of(' ');
        const int32_t dw = s.textExtent(text.substr(digits == std::string::npos ? 0 : digits)).cx;
        const int32_t x = g.left + k * g.dx;
        g.labelledLevels.push_back(k);
        g.noiseLabels.push_back({x + dw / 2 - width, noiseTop, text});
        const Rect r = textRect(s, g.noiseLabels.back());
        b.add(r);
        lastRight = r.right;
    }
    g.sigma = {lastRight + 1 + w.blank, noiseTop, "s"};
    b.add(textRect(s, g.sigma));
}

// The graph box with its labels, in the label font, below `rowBottom`.
void layOutGraphBox(const Frame& f, int32_t graphLeft, int32_t rowBottom, int32_t labelHeight) {
    Surface& s = f.s;
    ScopedFont font(s, f.out.labelFont);
    GraphBoxLayout& g = f.out.box;
    g.labelHeight = labelHeight;
    const LabelWidths w = measureLabels(s, f.in);
    g.left = graphLeft + w.value + 6;
    g.top = rowBottom + 1 + labelHeight / 2 + 2;
    const int32_t noiseGap = labelHeight / 2 + 3;
    const int32_t lowest = f.bottomLimit - labelHeight + 1 - noiseGap;
    g.height = std::max(40, (lowest - g.top) / 40 * 40);
    g.gridStep = g.height / 10;
    const int32_t reserve =
        std::max(w.curve ? g.curveLabelGap + w.curve + 1 : 2, w.noise / 2 + w.blank + w.sigma + 2);
    const int32_t spans = std::max<int32_t>(f.in.levels - 1, 1);
    g.dx = std::max(2, (f.contentRight - reserve - g.left) / (2 * spans) * 2);
    g.width = spans * g.dx;

    Bounds b;
    b.add(Rect{g.left - 1, g.top - 1, g.right() + 1, g.bottom() + 1});
    for (int32_t i = 0; i <= 5; ++i) {
        const int32_t width = s.textExtent(w.values[size_t(i)]).cx;
        g.valueLabels.push_back({g.left - 5 - width,
                                 g.bottom() - 2 * i * g.gridStep - labelHeight / 2,
                                 w.values[size_t(i)]});
        b.add(textRect(s, g.valueLabels.back()));
    }
    if (w.curve)
        b.add(Rect{g.right() + g.curveLabelGap, g.top - labelHeight / 2,
                   g.right() + g.curveLabelGap + w.curve - 1,
                   g.bottom() + 1 + labelHeight - labelHeight / 2});
    placeNoiseLabels(s, f.in, w, g, g.bottom() + noiseGap, b);
    f.out.blocks.push_back({"graph", b.r});
}

}  // namespace

SimulationGraphLayout layoutSimulationGraphs(Surface& s, const GraphLayoutInput& in) {
    SimulationGraphLayout out;
    const Rect& wa = in.workArea;
    const int32_t lh = in.lineHeight;
    const int32_t H = wa.bottom - wa.top + 1;
    out.formulaFont = Font{FontFace::Symbol, symbolHeight(H, 12, 25, lh), 408};
    out.labelFont = Font{FontFace::Symbol, symbolHeight(H, 11, 22, lh), 408};
    const int32_t naturalCellHeight = layOutAlphabetPanel(s, in, out);

    // The text column left of the alphabet panel.
    const Frame f{.s = s,
                  .in = in,
                  .out = out,
                  .lh = lh,
                  .x0 = wa.left + 10,
                  .contentRight = out.alphabet.left - out.alphabet.marginX - 1,
                  .bottomLimit = wa.bottom - 2};
    int32_t y = layOutCaptions(f, wa.top + lh / 2);
    y = layOutInfoLines(f, y + lh + 1);
    const int32_t sectionTop = y + lh / 2;

    // The label font's measures, needed for the graph's share of the height.
    int32_t labelHeight;
    Size formula{0, 0};
    {
        ScopedFont font(s, out.labelFont);
        labelHeight = s.textExtent("0").cy;
        out.obtainedLabelHeight = s.textMetrics().height;
    }
    if (!in.formula.empty()) {
        ScopedFont font(s, out.formulaFont);
        formula = s.textExtent(in.formula);
    }
    // The least height of the graph's part: the formula row and a box of 80 pixels with labels.
    const int32_t graphLeast =
        std::max(formula.cy, labelHeight) + 1 + labelHeight / 2 + 2 + 80 + labelHeight + 4;

    int32_t graphLeft = f.x0, graphTop = sectionTop;
    layOutPatternPanel(f, sectionTop, naturalCellHeight, graphLeast, graphLeft, graphTop);
    const int32_t rowBottom = layOutFormulaAndFontLines(f, graphLeft, graphTop, formula);
    layOutGraphBox(f, graphLeft, rowBottom, labelHeight);
    return out;
}

}  // namespace render
