/*
 * Records cell operations as JSON primitives, sends them to the page as one script, and turns the
 * page's array of answers back into each operation's outputs and status. Add stores each
 * primitive's JSON text, a Touch saying what it reads or changes, and the operation's Finish
 * callback. Script joins the embedded cell-ops script with the primitive array; Apply parses the
 * answer and calls FillOutputs, which hands each Finish its slice of the results. With an
 * RQPageReading, single-cell reads are sent as whole-cell "cell" reads and their answers are kept,
 * while writes forget the parts they change, so AnswerFrom can later serve a batch of reads
 * without the page. Handles index operations_ and statuses_ in recording order.
 */
#include "RQCellBatch.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "RQCellText.h"
#include "RQPageResources.h"

using nlohmann::json;

namespace {

// JSON text of one primitive; text that is not valid UTF-8 is repaired
// rather than refused.
std::string Primitive(const json& items) {
    // Compact, with ensure_ascii off so non-ASCII text stays UTF-8; invalid UTF-8 becomes U+FFFD
    // instead of throwing.
    return items.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<std::string> StringOf(const json* result) {
    if (result && result->is_string()) return result->get<std::string>();
    return std::nullopt;
}

// A cell value as GetValue reads it.
std::optional<std::string> CellValue(const json* result) {
    auto value = StringOf(result);
    // Cell values pass through ReplaceQuotEntities; colours, read through StringOf alone, do not.
    if (value) *value = RQCellText::ReplaceQuotEntities(std::move(*value));
    return value;
}

bool IsTrue(const json* result) {
    // Only a JSON true counts; null, numbers and strings are all false.
    return result && result->is_boolean() && result->get<bool>();
}

bool IsEmptyValue(const std::optional<std::string>& value) {
    // nullopt (a missing or non-string answer) is not empty, so a missing cell is never reported
    // as empty.
    return value && value->empty();
}

// The names of the states in the page scripts.
const char* StateName(RQCellBatch::CellState state) {
    using State = RQCellBatch::CellState;
    // Every state other than Error and Calculated, that is User, is "user".
    return state == State::Error ? "error" : state == State::Calculated ? "calculated" : "user";
}

// The cell operations with the states' colours filled in.
const std::string& CellOpsScript() {
    // Built once, on first use, and shared by every batch.
    static const std::string script = [] {
        std::string text(EmbeddedText(tarvik_pages_cellops, tarvik_pages_cellops_size));
        const std::string marker = "/*CELL_COLOURS*/{}";
        auto at = text.find(marker);
        // When the marker is missing, the script is used as it is, with no colours put in.
        if (at != std::string::npos)
            text.replace(at, marker.size(), RQCellBatch::StateColoursScript());
        return text;
    }();
    return script;
}

}  // namespace

bool RQCellBatch::IsRead(Access access) {
    // The five accesses that read one cell; an exchange counts as a write, and caret, focus and
    // setChanged are Other.
    return access == Access::Value || access == Access::Checked || access == Access::ReadOnly ||
           access == Access::Colour || access == Access::ValueColour;
}

RQCellBatch::Touch RQCellBatch::TouchOf(const json& primitive) {
    static const std::map<std::string, Access, std::less<>> accesses = {
        {"value", Access::Value},
        {"checked", Access::Checked},
        {"readonly", Access::ReadOnly},
        {"color", Access::Colour},
        {"valueColor", Access::ValueColour},
        {"setColor", Access::Restyles},
        {"setState", Access::Restyles},
        {"setText", Access::Writes},
        {"setChecked", Access::Ticks},
        {"setCalculated", Access::Calculates},
        {"exchange", Access::Writes},
        {"texts", Access::Writes},
    };
    Touch touch;
    auto found = accesses.find(primitive[0].get_ref<const std::string&>());
    // Unknown names, and primitives without an argument, keep Access::Other with no ids, so they
    // are neither kept nor forget anything.
    if (found == accesses.end() || primitive.size() < 2) return touch;
    const json& named = primitive[1];
    // The argument is either one id or an array of ids, as "texts" sends; non-string entries are
    // dropped.
    if (named.is_string()) touch.ids.push_back(named.get<std::string>());
    if (named.is_array())
        for (const json& id : named)
            if (id.is_string()) touch.ids.push_back(id.get<std::string>());
    // A read of no single cell goes to the page as it is.
    if (IsRead(found->second) && touch.ids.size() != 1) return touch;
    touch.access = found->second;
    return touch;
}

// A cell as the page's "cell" read answered it: null for a missing
// element, otherwise [value, colour, read-only, checked], each null when
// it could not be read.
RQPageReading::Cell RQCellBatch::CellOf(const json& answer) {
    RQPageReading::Cell cell;
    // A missing element answers null, and anything other than a four-element array leaves present
    // false.
    if (!answer.is_array() || answer.size() != 4) return cell;
    cell.present = true;
    if (answer[0].is_string()) cell.value = answer[0].get<std::string>();
    if (answer[1].is_string()) cell.colour = answer[1].get<std::string>();
    if (answer[2].is_boolean()) cell.readOnly = answer[2].get<bool>();
    if (answer[3].is_number()) cell.checked = answer[3].get<int>();
    return cell;
}

void RQCellBatch::Forget(RQPageReading::Cell& cell, Access access) {
    // Forget only marks parts unknown and keeps their old values; ReadFrom refuses to serve
    // unknown parts. setCalculated changes the read-only state together with its colour, so it
    // forgets both.
    switch (access) {
        case Access::Restyles:
            cell.colourKnown = false;
            break;
        case Access::Writes:
            cell.valueKnown = false;
            break;
        case Access::Ticks:
            cell.checkedKnown = false;
            break;
        case Access::Calculates:
            cell.readOnlyKnown = false;
            cell.colourKnown = false;
            break;
        default:
            break;
    }
}

// What the page would have answered the read of the cell; nothing when a
// part asked for is no longer known.
std::optional<json> RQCellBatch::ReadFrom(const RQPageReading::Cell& cell, Access access) {
    // An element the page lacks answers null for every access, as a direct read of it would.
    if (!cell.present) return json();
    auto either = [](bool known, const auto& part) -> std::optional<json> {
        if (!known) return std::nullopt;
        // A part that is known but could not be read answers null.
        return part ? json(*part) : json();
    };
    switch (access) {
        case Access::Value:
            return either(cell.valueKnown, cell.value);
        case Access::Checked:
            return either(cell.checkedKnown, cell.checked);
        case Access::ReadOnly:
            return either(cell.readOnlyKnown, cell.readOnly);
        case Access::Colour:
            return either(cell.colourKnown, cell.colour);
        case Access::ValueColour:
            // Both parts must be known; either one unreadable answers null, otherwise [value,
            // colour], the shape GetValueAndColor checks.
            if (!cell.valueKnown || !cell.colourKnown) return std::nullopt;
            if (!cell.value || !cell.colour) return json();
            return json::array({*cell.value, *cell.colour});
        default:
            return std::nullopt;
    }
}

std::string RQCellBatch::StateColoursScript() {
    json colours = json::object();
    // nlohmann's object sorts its keys, giving
    // {"calculated":"ffffff","error":"f6c1c1","user":"ffed93"}.
    for (CellState state : {CellState::User, CellState::Calculated, CellState::Error})
        colours[StateName(state)] = ColourOf(state);
    return colours.dump();
}

RQCellBatch::Handle RQCellBatch::Add(std::vector<json> primitives, Finish finish) {
    // An operation records where its primitives start in primitives_ and how many it has; a
    // GetDate on an empty batch gets first 0 and count 3.
    operations_.push_back({primitives_.size(), primitives.size(), std::move(finish)});
    for (const json& p : primitives) {
        primitives_.push_back(Primitive(p));
        touches_.push_back(TouchOf(p));
    }
    statuses_.push_back(0);
    // The handle is the index in operations_ and statuses_; the status starts at 0, so Succeeded
    // is false until the batch has run.
    return operations_.size() - 1;
}

RQCellBatch::Handle RQCellBatch::GetValue(const std::string& id, std::string& text) {
    // The callback writes through the captured reference after the batch runs; a non-string answer
    // leaves text unchanged.
    return Add({json::array({"value", id})}, [&text](const Results& r) {
        auto value = CellValue(r[0]);
        if (!value) return 0;
        text = std::move(*value);
        return 1;
    });
}

RQCellBatch::Handle RQCellBatch::GetInt(const std::string& id, int& value) {
    return Add({json::array({"value", id})}, [&value](const Results& r) {
        // value is reset first, so a failed read leaves 0 rather than the old value.
        value = 0;
        auto text = CellValue(r[0]);
        if (!text) return 0;
        value = RQCellText::ParseLeadingInt(*text);
        return 1;
    });
}

RQCellBatch::Handle RQCellBatch::GetFloat(const std::string& id, double& value) {
    return Add({json::array({"value", id})}, [&value](const Results& r) {
        value = 0.0;
        auto text = CellValue(r[0]);
        if (!text) return 0;
        value = RQCellText::ReadCellAmount(*text);
        return 1;
    });
}

RQCellBatch::Handle RQCellBatch::GetChecked(const std::string& id, int& value) {
    return Add({json::array({"checked", id})}, [&value](const Results& r) {
        value = 0;
        if (!r[0] || !r[0]->is_number()) return 0;
        // Any non-zero number reads as 1.
        value = r[0]->get<int>() != 0 ? 1 : 0;
        return 1;
    });
}

RQCellBatch::Handle RQCellBatch::IsCellEmpty(const std::string& id) {
    return Add({json::array({"value", id})},
               [](const Results& r) { return IsEmptyValue(CellValue(r[0])) ? 1 : 0; });
}

RQCellBatch::Handle RQCellBatch::IsCellReadOnly(const std::string& id) {
    return Add({json::array({"readonly", id})},
               [](const Results& r) { return IsTrue(r[0]) ? 1 : 0; });
}

RQCellBatch::Handle RQCellBatch::GetDate(const std::string& prefix, time_t& time, int row) {
    auto ids = RQCellText::MakeDateIds(prefix, row);
    return Add({json::array({"value", ids.Day}), json::array({"value", ids.Month}),
                json::array({"value", ids.Year})},
               [&time](const Results& r) {
                   // time is 0 both on failure and when there is no date.
                   time = 0;
                   auto day = CellValue(r[0]), month = CellValue(r[1]), year = CellValue(r[2]);
                   if (!RQCellText::CheckDate(day, month, year)) return 0;
                   // A date that passed CheckDate with an empty year counts as no date, a success
                   // with time 0.
                   if (IsEmptyValue(year)) return 1;  // no date
                   auto midnight = RQCellText::LocalMidnight(RQCellText::ParseLeadingInt(*day),
                                                             RQCellText::ParseLeadingInt(*month),
                                                             RQCellText::ParseLeadingInt(*year));
                   if (!midnight) return 0;
                   time = *midnight;
                   return 1;
               });
}

RQCellBatch::Handle RQCellBatch::GetCaretPosition(int& position) {
    // caret names no cell, so TouchOf gives it Other, and a batch holding it is never answered
    // from a reading.
    return Add({json::array({"caret"})}, [&position](const Results& r) {
        position = 0;
        if (!r[0] || !r[0]->is_number()) return 0;
        position = r[0]->get<int>();
        return 1;
    });
}

RQCellBatch::Handle RQCellBatch::GetCellColor(const std::string& id, std::string& colour) {
    return Add({json::array({"color", id})}, [&colour](const Results& r) {
        auto value = StringOf(r[0]);
        if (!value) return 0;
        colour = std::move(*value);
        return 1;
    });
}

RQCellBatch::Handle RQCellBatch::GetValueAndColor(const std::string& id, std::string& text,
                                                  std::string& colour) {
    return Add({json::array({"valueColor", id})}, [&text, &colour](const Results& r) {
        // Both parts must be strings, or the operation fails and leaves both outputs unchanged.
        if (!r[0] || !r[0]->is_array() || r[0]->size() != 2) return 0;
        auto value = CellValue(&(*r[0])[0]);
        auto shown = StringOf(&(*r[0])[1]);
        if (!value || !shown) return 0;
        text = std::move(*value);
        colour = std::move(*shown);
        return 1;
    });
}

RQCellBatch::Handle RQCellBatch::SetText(const std::string& id, const std::string& text) {
    return Add({json::array({"setText", id, text})},
               [](const Results& r) { return IsTrue(r[0]) ? 1 : 0; });
}

RQCellBatch::Handle RQCellBatch::SetChecked(const std::string& id, int flag) {
    // Only a flag of 1 ticks the box; 2 is sent as false.
    return Add({json::array({"setChecked", id, flag == 1})},
               [](const Results& r) { return IsTrue(r[0]) ? 1 : 0; });
}

RQCellBatch::Handle RQCellBatch::SetCellColor(const std::string& id, const std::string& colour) {
    return Add({json::array({"setColor", id, colour})},
               [](const Results& r) { return IsTrue(r[0]) ? 1 : 0; });
}

RQCellBatch::Handle RQCellBatch::SetCellState(const std::string& id, CellState state,
                                              const std::string& description) {
    return Add({json::array({"setState", id, StateName(state), description})},
               [](const Results& r) { return IsTrue(r[0]) ? 1 : 0; });
}

RQCellBatch::Handle RQCellBatch::SetCellChanged(const std::string& id,
                                                const std::optional<std::string>& description) {
    // Without a description, null is sent. setChanged is not among the accesses, so it makes a
    // kept reading forget nothing.
    return Add({json::array({"setChanged", id, description ? json(*description) : json()})},
               [](const Results& r) { return IsTrue(r[0]) ? 1 : 0; });
}

RQCellBatch::Handle RQCellBatch::SetDate(const std::string& prefix, time_t time, int row) {
    auto ids = RQCellText::MakeDateIds(prefix, row);
    auto texts = RQCellText::SplitDate(time);
    // One "texts" primitive writes all three date cells; TouchOf takes its id array, so each
    // cell's kept value is forgotten.
    return Add({json::array({"texts", json::array({ids.Day, ids.Month, ids.Year}),
                             json::array({texts.Day, texts.Month, texts.Year})})},
               [](const Results& r) { return IsTrue(r[0]) ? 1 : 0; });
}

RQCellBatch::Handle RQCellBatch::ExchangeInt(const std::string& id, int& value, bool showZero,
                                             bool fromPage) {
    // The outgoing text is fixed now: 0 with showZero false sends "", anything else goes through
    // FormatInt.
    std::string text = value == 0 && !showZero ? std::string() : RQCellText::FormatInt(value);
    return Add({json::array({"exchange", id, fromPage, text})}, [&value](const Results& r) {
        // An object answer means the page gave its value: value takes "read" (0 when it is absent
        // or not a string) and the status is ExchangeFromPage. Otherwise a true answer gives 1.
        if (r[0] && r[0]->is_object()) {
            auto read = r[0]->find("read");
            auto cell = read != r[0]->end() ? CellValue(&*read) : std::nullopt;
            value = cell ? RQCellText::ParseLeadingInt(*cell) : 0;
            return ExchangeFromPage;
        }
        return IsTrue(r[0]) ? 1 : 0;
    });
}

RQCellBatch::Handle RQCellBatch::ExchangeFloat(const std::string& id, double& value, bool showZero,
                                               bool fromPage) {
    std::string text = value == 0.0 && !showZero ? std::string() : RQCellText::ShowAmount(value);
    // Same protocol as ExchangeInt, with ShowAmount and ReadCellAmount for the amount text.
    return Add({json::array({"exchange", id, fromPage, text})}, [&value](const Results& r) {
        if (r[0] && r[0]->is_object()) {
            auto read = r[0]->find("read");
            auto cell = read != r[0]->end() ? CellValue(&*read) : std::nullopt;
            value = cell ? RQCellText::ReadCellAmount(*cell) : 0.0;
            return ExchangeFromPage;
        }
        return IsTrue(r[0]) ? 1 : 0;
    });
}

RQCellBatch::Handle RQCellBatch::SetCellCalculated(const std::string& id, bool calculated) {
    return Add({json::array({"setCalculated", id, calculated})},
               [](const Results& r) { return IsTrue(r[0]) ? 1 : 0; });
}

RQCellBatch::Handle RQCellBatch::FocusElement(const std::string& id) {
    return Add({json::array({"focus", id})}, [](const Results& r) { return IsTrue(r[0]) ? 1 : 0; });
}

RQCellBatch::Handle RQCellBatch::CheckCellFormat(const std::string& id, int kind) {
    return Add({json::array({"value", id})}, [kind](const Results& r) {
        // kind and the optional value (nullopt for a missing cell) go straight to
        // RQCellText::CheckCellFormat.
        return RQCellText::CheckCellFormat(CellValue(r[0]), kind) ? 1 : 0;
    });
}

RQCellBatch::Handle RQCellBatch::CheckDate(const std::string& dayId, const std::string& monthId,
                                           const std::string& yearId) {
    return Add(
        {json::array({"value", dayId}), json::array({"value", monthId}),
         json::array({"value", yearId})},
        [](const Results& r) {
            return RQCellText::CheckDate(CellValue(r[0]), CellValue(r[1]), CellValue(r[2])) ? 1 : 0;
        });
}

RQCellBatch::Handle RQCellBatch::IsPayOrderEmpty(const std::string& sumId, int n) {
    std::string row = std::to_string(n);
    std::vector<json> primitives;
    // For n 3 it reads the given sum cell, "NUM3", "DT_DAY_3", "DT_MONTH_3" and "DT_YEAR_3".
    for (const std::string& id :
         {sumId, "NUM" + row, "DT_DAY_" + row, "DT_MONTH_" + row, "DT_YEAR_" + row})
        primitives.push_back(json::array({"value", id}));
    return Add(std::move(primitives), [](const Results& r) {
        for (const json* cell : r)
            if (!IsEmptyValue(CellValue(cell))) return 0;
        return 1;
    });
}

void RQCellBatch::HighlightErrorCells(const RQForm4ErrorCells& findings,
                                      RQErrorCellDescription::FORM4_TABLE_ID table) {
    for (int i = 0; i < findings.Size(); ++i) {
        const RQErrorCellDescription* finding = findings.Get(i);
        // Only error records of the requested table count. Each adds up to three SetCellState
        // operations, the extra ids only when they are not empty.
        if (finding->RecordType != RQErrorCellDescription::RECORD_ERROR ||
            finding->TableId != table)
            continue;
        SetCellState(finding->CellId, CellState::Error, finding->Message);
        for (const std::string* other : {&finding->CellId2, &finding->CellId3})
            if (!other->empty()) SetCellState(*other, CellState::Error, finding->Message);
    }
}

std::string RQCellBatch::Script(const RQPageReading* reading) const {
    std::string script = CellOpsScript();
    script += "([";
    for (std::size_t i = 0; i < primitives_.size(); ++i) {
        if (i > 0) script += ',';
        // With a reading, each single-cell read becomes a "cell" primitive so the page returns the
        // whole cell, which Apply narrows again. All other primitives go unchanged.
        if (reading && IsRead(touches_[i].access))
            script += Primitive(json::array({"cell", touches_[i].ids.front()}));
        else
            script += primitives_[i];
    }
    script += "])";
    return script;
}

bool RQCellBatch::Apply(bool ok, const std::string& answer, RQPageReading* reading) {
    // ok false gives null and a parse failure gives a discarded value; both fail fits, as does any
    // answer without exactly one entry per primitive.
    json parsed = ok ? json::parse(answer, nullptr, false) : json();
    const bool fits = parsed.is_array() && parsed.size() == primitives_.size();
    // A misfit answer empties the whole reading, so nothing stale is served later.
    if (reading && !fits) reading->Clear();
    if (reading && fits) {
        // In the order of the batch: a read after a write keeps what the
        // page had then.
        for (std::size_t i = 0; i < touches_.size(); ++i) {
            const Touch& touch = touches_[i];
            if (IsRead(touch.access)) {
                // operator[] creates the entry; CellOf replaces the whole cell, so every known
                // flag is true again.
                RQPageReading::Cell& cell = reading->cells_[touch.ids.front()];
                cell = CellOf(parsed[i]);
                // The answer is narrowed to what the original read asked for, so each Finish sees
                // the shape a plain read returns.
                parsed[i] = ReadFrom(cell, touch.access).value_or(json());
            } else {
                // Only cells already kept are forgotten. A later read in the same batch stores the
                // state again, while a write after a read forgets the part just stored.
                for (const std::string& id : touch.ids)
                    if (auto kept = reading->cells_.find(id); kept != reading->cells_.end())
                        Forget(kept->second, touch.access);
            }
        }
    }
    // On a misfit every Finish still runs with null results, so each status is set to failure.
    FillOutputs(parsed, fits);
    return fits;
}

bool RQCellBatch::ReadsCells() const {
    return std::any_of(touches_.begin(), touches_.end(),
                       [](const Touch& touch) { return IsRead(touch.access); });
}

bool RQCellBatch::AnswerFrom(const RQPageReading& reading) {
    // An empty batch is not answered, so it still goes to the page.
    if (primitives_.empty()) return false;
    json answers = json::array();
    for (const Touch& touch : touches_) {
        // A single write, exchange or non-cell read sends the whole batch to the page.
        if (!IsRead(touch.access)) return false;
        auto kept = reading.cells_.find(touch.ids.front());
        if (kept == reading.cells_.end()) return false;
        std::optional<json> answer = ReadFrom(kept->second, touch.access);
        if (!answer) return false;
        answers.push_back(std::move(*answer));
    }
    // Answers are all gathered before anything is filled, so a false return leaves every output
    // untouched.
    FillOutputs(answers, true);
    return true;
}

void RQCellBatch::FillOutputs(const json& results, bool fits) {
    static const json missing;  // null
    for (std::size_t i = 0; i < operations_.size(); ++i) {
        const Operation& op = operations_[i];
        // Each result starts as the shared null; with a fitting answer it points into results from
        // op.first on.
        Results answers(op.count, &missing);
        if (fits)
            for (std::size_t k = 0; k < op.count; ++k) answers[k] = &results[op.first + k];
        statuses_[i] = op.finish(answers);
    }
}

bool RQCellBatch::Succeeded(Handle handle) const {
    return Status(handle) != 0;
}

int RQCellBatch::Status(Handle handle) const {
    // A handle out of range gives 0, so Succeeded is false for it.
    return handle < statuses_.size() ? statuses_[handle] : 0;
}
