// A batch of cell operations on a page, sent to the page as one script.
//
// Each operation has the meaning of the RQHtmlView operation of the same
// name: the readers fill the variable they were given and the writers take
// their text when the operation is recorded. The page runs the operations
// in the order they were recorded, so a read sees the writes before it.
// After RQHtmlView::RunBatch, Succeeded(handle) is the operation's bool
// result and Status(handle) its integer result (the exchanges give
// RQCellBatch::ExchangeFromPage when they read the cell).
//
// Outputs are written through the references given, which must stay valid
// until the batch has run.
#pragma once

#include <cstddef>
#include <ctime>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "TarvikDocument.h"

// What reads of a page found of its cells, kept so that a cell read once
// is not read again (RQHtmlView::KeptReading): a batch run with it reads
// each cell whole (value, colour, read-only, checked) in one go, and a
// later batch of reads of cells it holds is answered from it without the
// page. A write forgets what it changes (a text written: the value; a
// state: the colour).
class RQPageReading {
public:
    void Clear() { cells_.clear(); }
    bool Empty() const { return cells_.empty(); }

private:
    friend class RQCellBatch;
    // A part that could not be read is empty; a part is no longer known
    // once a batch wrote it.
    struct Cell {
        bool present = false;  // the page has the element
        std::optional<std::string> value;
        std::optional<std::string> colour;
        std::optional<bool> readOnly;
        std::optional<int> checked;
        bool valueKnown = true, colourKnown = true, readOnlyKnown = true, checkedKnown = true;
    };
    std::unordered_map<std::string, Cell> cells_;
};

class RQCellBatch {
public:
    using Handle = std::size_t;
    static constexpr int ExchangeFromPage = 212;

    // What a cell shows by its background: a cell the user fills in, a
    // total the page calculates, a cell with an error.
    enum class CellState { User, Calculated, Error };

    // Background colours of the cells by state, six hexadecimal digits.
    static constexpr const char* UserColour = "ffed93";
    static constexpr const char* CalculatedColour = "ffffff";
    static constexpr const char* ErrorColour = "f6c1c1";
    static constexpr const char* ColourOf(CellState state) {
        return state == CellState::Error        ? ErrorColour
               : state == CellState::Calculated ? CalculatedColour
                                                : UserColour;
    }
    // The states' names in the page scripts with their colours, as the
    // text of a JavaScript object: {"user":"ffed93",...}.
    static std::string StateColoursScript();

    // Reading the page.
    Handle GetValue(const std::string& id, std::string& text);
    Handle GetInt(const std::string& id, int& value);
    Handle GetFloat(const std::string& id, double& value);
    Handle GetChecked(const std::string& id, int& value);
    Handle IsCellEmpty(const std::string& id);
    Handle IsCellReadOnly(const std::string& id);
    Handle GetDate(const std::string& prefix, time_t& time, int row = 0);
    Handle GetCaretPosition(int& position);
    // The cell's computed background colour, six hexadecimal digits ("" when
    // transparent).
    Handle GetCellColor(const std::string& id, std::string& colour);
    // Both in one operation: the check of a table reads them for every
    // cell. Succeeds when the page has the cell.
    Handle GetValueAndColor(const std::string& id, std::string& text, std::string& colour);

    // Writing the page.
    Handle SetText(const std::string& id, const std::string& text);
    Handle SetChecked(const std::string& id, int flag);
    // Any colour; a cell so coloured is no longer marked in error.
    Handle SetCellColor(const std::string& id, const std::string& colour);
    // The colour of the state; a cell in error is also marked so for a
    // screen reader (aria-invalid), with the description (the finding's
    // text, or the one it has), and any other state clears the mark.
    Handle SetCellState(const std::string& id, CellState state,
                        const std::string& description = {});
    // Marks the cell as changed against the report it is compared with: a
    // dashed frame and an underline, and the description ("было 2 500,00")
    // for a screen reader while the cell is not in error; no description
    // clears the mark. Independent of the cell's state.
    Handle SetCellChanged(const std::string& id, const std::optional<std::string>& description);
    Handle SetDate(const std::string& prefix, time_t time, int row = 0);
    Handle ExchangeInt(const std::string& id, int& value, bool showZero, bool fromPage);
    Handle ExchangeFloat(const std::string& id, double& value, bool showZero, bool fromPage);
    Handle SetCellCalculated(const std::string& id, bool calculated);
    Handle FocusElement(const std::string& id);

    // Checks.
    Handle CheckCellFormat(const std::string& id, int kind);
    Handle CheckDate(const std::string& dayId, const std::string& monthId,
                     const std::string& yearId);
    Handle IsPayOrderEmpty(const std::string& sumId, int n);
    // Puts the cells of the errors of the given table in the error state.
    void HighlightErrorCells(const RQForm4ErrorCells& findings,
                             RQErrorCellDescription::FORM4_TABLE_ID table);

    bool Empty() const { return operations_.empty(); }
    // True when the batch reads a cell (an exchange aside).
    bool ReadsCells() const;
    std::size_t Size() const { return operations_.size(); }

    // The script that runs the batch in the page; with a reading, the
    // cells read are read whole, for the reading to keep.
    std::string Script(const RQPageReading* reading = nullptr) const;
    // Takes the page's answer (the JSON text of the results) and fills the
    // outputs; with ok false or an answer that does not fit, every operation
    // fails as if its element were missing. Returns whether the answer fit.
    // The reading given to Script takes what the page answered (and forgets
    // what the batch wrote); an answer that does not fit empties it.
    bool Apply(bool ok, const std::string& answer, RQPageReading* reading = nullptr);
    // Fills the outputs from the reading, without the page, when the batch
    // only reads cells the reading holds; false (nothing filled) otherwise.
    bool AnswerFrom(const RQPageReading& reading);

    bool Succeeded(Handle handle) const;
    int Status(Handle handle) const;

private:
    // The results of an operation's primitives: a JSON value each, null
    // for a missing element (and for every primitive of a failed batch).
    using Results = std::vector<const nlohmann::json*>;
    using Finish = std::function<int(const Results&)>;
    struct Operation {
        std::size_t first;  // index of its first primitive
        std::size_t count;  // number of primitives
        Finish finish;      // fills the outputs, returns the status
    };

    // What a primitive does to the cells named: reads one (by what it
    // reads), changes their colour, value, check mark, or read-only state
    // with its colour, or something else of the page.
    enum class Access : unsigned char {
        Other,
        Value,
        Checked,
        ReadOnly,
        Colour,
        ValueColour,
        Restyles,
        Writes,
        Ticks,
        Calculates
    };
    struct Touch {
        Access access = Access::Other;
        std::vector<std::string> ids;
    };

    static bool IsRead(Access access);
    static Touch TouchOf(const nlohmann::json& primitive);
    static RQPageReading::Cell CellOf(const nlohmann::json& answer);
    static void Forget(RQPageReading::Cell& cell, Access access);
    static std::optional<nlohmann::json> ReadFrom(const RQPageReading::Cell& cell, Access access);

    Handle Add(std::vector<nlohmann::json> primitives, Finish finish);
    void FillOutputs(const nlohmann::json& results, bool fits);

    std::vector<std::string> primitives_;  // JSON text of each primitive
    std::vector<Touch> touches_;           // of each primitive
    std::vector<Operation> operations_;
    std::vector<int> statuses_;
};
