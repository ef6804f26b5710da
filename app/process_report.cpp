#include "process_report.h"

#include <algorithm>

#include "io/observed_series.h"
#include "long_report.h"
#include "render/record_access.h"
#include "run_options.h"
#include "series/kind_names.h"
#include "series/records.h"

namespace app::batch {

namespace {

// A chain row without starts: the known-count recognition keeps the starts of the etalons that
// were the best when they were tried, and only the etalon of the others.
constexpr const char* kNoStarts = "\u2014";
// The starts a chain row shows: as many as fit this many columns.
constexpr size_t kStartsColumns = 36;
// The etalons a chain row names.
constexpr size_t kChainEtalons = 4;

// Columns a UTF-8 text takes on a terminal: one per code point.
size_t columnsOf(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// A table indented by two blanks, its columns two blanks apart, numbers right-aligned and texts
// left-aligned, with full-width notes between its rows.
class TextTable {
  public:
    // `align` has one letter per column: 'r' right, 'l' left.
    TextTable(std::vector<std::string> header, std::string align) : align_(std::move(align)) {
        rows_.push_back(std::move(header));
    }
    void add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }
    void note(std::string text) { rows_.push_back({std::move(text)}); }

    std::string text() const {
        const size_t n = align_.size();
        std::vector<size_t> width(n, 0);
        for (const auto& row : rows_)
            for (size_t c = 0; row.size() == n && c < n; ++c)
                width[c] = std::max(width[c], columnsOf(row[c]));
        std::string out;
        for (const auto& row : rows_) {
            std::string line = "  ";
            for (size_t c = 0; row.size() == n && c < n; ++c) {
                const std::string pad(width[c] - columnsOf(row[c]), ' ');
                line += (c ? "  " : "") + (align_[c] == 'r' ? pad + row[c] : row[c] + pad);
            }
            if (row.size() != n)
                line += "   " + row.front();
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            out += line + '\n';
        }
        return out;
    }

  private:
    std::string align_;
    std::vector<std::vector<std::string>> rows_;
};

// "f  6": the letter the desktop shows for an etalon and its number, which lines up in a column
// (the number alone past 'z').
std::string etalonText(int32_t number) {
    if (number < 1 || number > 26)
        return std::to_string(number);
    return std::string(1, render::etalonLetter(number)) + (number < 10 ? "  " : " ") +
           std::to_string(number);
}

// "c,e,g (3,5,7)": the etalons of a list, letters then numbers.
std::string etalonsText(const std::vector<int32_t>& numbers) {
    std::string letters, digits;
    bool lettered = true;
    for (size_t i = 0; i < numbers.size(); ++i) {
        const std::string sep = i ? "," : "";
        lettered = lettered && numbers[i] >= 1 && numbers[i] <= 26;
        if (lettered)
            letters += sep + render::etalonLetter(numbers[i]);
        digits += sep + std::to_string(numbers[i]);
    }
    return lettered ? letters + " (" + digits + ")" : digits;
}

// The etalons of a chain in the order they first appear, the first few of them.
std::string chainEtalons(const engine::LongChain& chain) {
    std::vector<int32_t> seen;
    for (const engine::LongPulse& p : chain.pulses)
        if (std::find(seen.begin(), seen.end(), p.etalon) == seen.end()) {
            if (seen.size() == kChainEtalons)
                return etalonsText(seen) + " \u2026";
            seen.push_back(p.etalon);
        }
    return etalonsText(seen);
}

// A chain's pulses lie at least Tmin >= 1 apart, so a row whose pulses all read start 0 and keep
// 0..0 holds no starts (a lone pulse at 0 keeping its first sample only would read so too).
bool carriesStarts(const engine::LongChain& chain) {
    return std::any_of(chain.pulses.begin(), chain.pulses.end(), [](const engine::LongPulse& p) {
        return p.start != 0 || p.cutBegin != 0 || p.cutEnd != 0;
    });
}

// "99, 160, 259, …, 1180": the first starts of a chain that fit, and its last one (ranked end
// chains differ at their ends), or "—".
std::string chainStarts(const engine::LongChain& chain) {
    if (!carriesStarts(chain))
        return kNoStarts;
    const size_t n = chain.pulses.size();
    std::string all;
    for (size_t i = 0; i < n && all.size() <= kStartsColumns; ++i)
        all += (i ? ", " : "") + std::to_string(chain.pulses[i].start);
    if (all.size() <= kStartsColumns)
        return all;
    const std::string last = ", \u2026, " + std::to_string(chain.pulses[n - 1].start);
    std::string text;
    for (size_t i = 0; i + 1 < n; ++i) {
        const std::string next = (i ? ", " : "") + std::to_string(chain.pulses[i].start);
        if (text.size() + next.size() + columnsOf(last) > kStartsColumns)
            break;
        text += next;
    }
    return text + last;
}

std::string kindsLines(const ReportHead& head, const engine::LongOutcome& out) {
    const char* words = series::seriesKindName(head.seriesKind);
    std::string text = "task: " + series::taskKindLabel(head.taskKind) +
                       "\nseries kind: " + (words ? std::string(words) + ", " : "") +
                       series::seriesKindLabel(head.seriesKind) +
                       "\nprocedure: " + engine::procedureName(out.procedure);
    if (out.hasResult)
        text += ", result " + groupedDigits(out.result);
    if (head.threads)
        text += ", " + std::to_string(head.threads) + (head.threads == 1 ? " thread" : " threads");
    text += "\nrestoring error: ";
    text += head.restoring ? groupedDigits(*head.restoring) +
                                 " (squared distance of the found pulses from the clean series)"
                           : std::string(kNoStarts) + " (a recorded series has no clean series)";
    return text + '\n';
}

// The 1-based tuple of every found pulse (0: none).
std::vector<int32_t> tupleOfPulses(const engine::LongOutcome& out) {
    std::vector<int32_t> tuple(out.found.size(), 0);
    for (size_t t = 0; t < out.tuples.size(); ++t)
        for (int32_t k = std::max(out.tuples[t].first, 1);
             k <= out.tuples[t].second && static_cast<size_t>(k) <= tuple.size(); ++k)
            tuple[k - 1] = static_cast<int32_t>(t + 1);
    return tuple;
}

std::string foundSection(const engine::LongOutcome& out, bool tuples) {
    const size_t count = out.found.size();
    if (count == 0)
        return "found pulses: none\n";
    std::vector<std::string> header = {"#", "start", "etalon", "kept"};
    if (tuples)
        header.push_back("tuple");
    TextTable table(header, tuples ? "rrllr" : "rrll");
    const std::vector<int32_t> tupleOf = tupleOfPulses(out);
    const size_t head = count > kReportedPulses ? kReportedPulses / 2 : count;
    for (size_t k = 0; k < count; ++k) {
        if (k == head) {
            table.note("\u2026 " + groupedDigits(int64_t(count - kReportedPulses)) +
                       " pulses more (all of them: --found-csv FILE or --json)");
            k = count - kReportedPulses / 2;
        }
        const engine::LongPulse& p = out.found[k];
        std::vector<std::string> row = {
            std::to_string(k + 1), std::to_string(p.start), etalonText(p.etalon),
            std::to_string(p.cutBegin) + ".." + std::to_string(p.cutEnd)};
        if (tuples)
            row.push_back(tupleOf[k] ? std::to_string(tupleOf[k]) : "");
        table.add(std::move(row));
    }
    return "found pulses: " + groupedDigits(int64_t(count)) +
           " (kept: the first and last etalon samples in the series)\n" + table.text();
}

std::string tuplesSection(const ReportHead& head, const engine::LongOutcome& out) {
    std::string text = "found tuples: " + groupedDigits(int64_t(out.tuples.size()));
    if (head.taskKind == series::kTupleRecognition) {
        const int32_t r = out.recognizedSubset;
        text += "; recognized tuple: ";
        if (r >= 1 && static_cast<size_t>(r) <= head.tuples.size())
            text += std::to_string(r) + " of " + std::to_string(head.tuples.size()) + ", " +
                    etalonsText(head.tuples[r - 1]);
        else
            text += r ? std::to_string(r) : std::string("none");
    } else if (!head.subset.empty()) {
        text += " of " + etalonsText(head.subset);
    }
    return text + '\n';
}

std::string chainsSection(const ReportHead& head, const engine::LongOutcome& out) {
    std::string text = "best chains: " + std::to_string(out.chains.size()) + ", " +
                       head.chainsKept + " (exact distances, the smallest first)\n";
    if (out.chains.empty())
        return text;
    TextTable table({"#", "distance", "pulses", "etalons", "starts"}, "rrrll");
    for (size_t r = 0; r < out.chains.size(); ++r) {
        const engine::LongChain& c = out.chains[r];
        table.add({std::to_string(r + 1), groupedDigits(c.distance),
                   groupedDigits(int64_t(c.pulses.size())), chainEtalons(c), chainStarts(c)});
    }
    return text + table.text();
}

}  // namespace

std::string groupedDigits(int64_t value) {
    const bool negative = value < 0;
    // The magnitude as unsigned, so that the smallest 64-bit value has one too.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits;
    int n = 0;
    do {
        if (n > 0 && n % 3 == 0)
            digits += ',';
        digits += static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++n;
    } while (magnitude);
    if (negative)
        digits += '-';
    return std::string(digits.rbegin(), digits.rend());
}

std::string processReport(const ReportHead& head, const engine::LongOutcome& out) {
    const bool tuples =
        head.taskKind == series::kTupleDetection || head.taskKind == series::kTupleRecognition;
    std::string text =
        head.series + '\n' + kindsLines(head, out) + '\n' + foundSection(out, tuples);
    if (tuples)
        text += tuplesSection(head, out);
    return text + '\n' + chainsSection(head, out);
}

engine::LongOutcome recordFindings(const AppSettings& settings) {
    engine::LongOutcome out;
    const engine::ProcessingOutcome run =
        settings.lastProcessing.value_or(engine::ProcessingOutcome{});
    out.procedure = run.procedure;
    out.hasResult = run.hasResult;
    out.result = run.result;
    if (settings.lpSeriesHeader) {
        const series::SeriesHeader& h = *settings.lpSeriesHeader;
        const render::SeriesAccess s(h);
        for (int32_t k = 0; k < s.count(render::PulseSet::Detected); ++k) {
            const render::PulseEntry p = s.pulse(render::PulseSet::Detected, k);
            out.found.push_back({p.start, static_cast<int16_t>(p.etalon),
                                 static_cast<int16_t>(p.cutBegin), static_cast<int16_t>(p.cutEnd)});
        }
        for (int32_t t = 0; t < s.tupleCount(); ++t)
            out.tuples.emplace_back(s.tupleFirst(t), s.tupleLast(t));
        out.recognizedSubset = h.wRecognizedSubset;
    }
    if (settings.lpChainsHeader) {
        const render::ChainsAccess c(*settings.lpChainsHeader);
        for (int32_t r = 0; r < c.rows(); ++r) {
            engine::LongChain& chain = out.chains.emplace_back();
            chain.distance = c.distance(r);
            for (int32_t j = 0; j < c.length(r); ++j) {
                const render::PulseEntry p = c.pulse(r, j);
                chain.pulses.push_back({p.start, static_cast<int16_t>(p.etalon),
                                        static_cast<int16_t>(p.cutBegin),
                                        static_cast<int16_t>(p.cutEnd)});
            }
        }
    }
    return out;
}

ReportHead recordReportHead(const ProcessPlan& plan, const AppSettings& settings,
                            const nlohmann::json& restoring) {
    ReportHead head;
    const series::SeriesHeader& h = *settings.lpSeriesHeader;
    head.series = plan.observed ? io::observedSummary(h, plan.observedName, plan.observedFormat)
                                : seriesSummary(h);
    head.taskKind = plan.taskKind;
    head.seriesKind = plan.seriesKind;
    if (restoring.is_number_integer())
        head.restoring = restoring.get<int64_t>();
    head.chainsKept =
        recordChainsKept(settings.lastProcessing.value_or(engine::ProcessingOutcome{}).procedure);
    head.subset = plan.subset;
    head.tuples = plan.tuples;
    return head;
}

ReportHead longReportHead(const ProcessPlan& plan, const engine::LongOutcome& out) {
    const std::span<const int16_t> s = *plan.observed;
    const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
    const SeriesOptions& o = plan.series;
    const int64_t N = static_cast<int64_t>(s.size()), L = o.etalonLength;
    ReportHead head;
    head.series = "series: " + groupedDigits(N) + " samples from " + plan.observedName + " (" +
                  plan.observedFormat + "), values " + std::to_string(*lo) + ".." +
                  std::to_string(*hi) + "\netalon length " + std::to_string(L) + ", Tmin " +
                  std::to_string(o.tmin) + ", Tmax " + std::to_string(o.tmax) +
                  "; pulses unknown (feasible " +
                  groupedDigits(std::max<int64_t>(1, (N + L - 1) / o.tmax)) + ".." +
                  groupedDigits((N - L + o.tmin) / o.tmin) + ")\n";
    head.taskKind = plan.taskKind;
    head.seriesKind = plan.seriesKind;
    head.threads = plan.threads;
    head.chainsKept = chainsKept(out);
    head.subset = plan.subset;
    head.tuples = plan.tuples;
    return head;
}

}  // namespace app::batch
