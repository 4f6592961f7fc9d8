/*
 * Converts MQTT value topic rows between their text form, a table of cells and TMqttValueTopic,
 * and values between MQTT payloads and panel commands. ParseMqttValueTopics cuts the text at ';'
 * and hands each piece to ParseRow; rows from cells pass the same channel check, so both routes
 * yield channels 0..999. ReadMqttValue covers the receiving side, SplitPanelCommand the sending
 * side. Nothing here keeps state between calls.
 */
#include "MqttValueTopics.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cmath>
#include <cstdint>

#include "core/NumberText.h"

namespace melvort {
namespace {

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Runs of blanks give no empty words. The words are views into `row`, so ParseRow copies the ones
// it keeps.
std::vector<std::string_view> Words(std::string_view row) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < row.size()) {
        while (i < row.size() && (row[i] == ' ' || row[i] == '\t')) {
            ++i;
        }
        const size_t start = i;
        while (i < row.size() && row[i] != ' ' && row[i] != '\t') {
            ++i;
        }
        if (i > start) {
            words.push_back(row.substr(start, i - start));
        }
    }
    return words;
}

std::optional<int> ChannelNumber(std::string_view word) {
    // At most three digits bounds the result to 999 and rules out overflow. Leading zeros pass, so
    // "007" gives 7.
    if (word.empty() || word.size() > 3) {
        return std::nullopt;
    }
    int n = 0;
    for (char c : word) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        n = n * 10 + (c - '0');
    }
    return n;
}

std::optional<TMqttValueTopic> ParseRow(std::string_view row) {
    const std::vector<std::string_view> words = Words(row);
    if (words.size() < 2 || words.size() > 4) {
        return std::nullopt;
    }
    const std::optional<int> channel = ChannelNumber(words[1]);
    if (!channel) {
        return std::nullopt;
    }
    TMqttValueTopic t;
    t.Topic = std::string(words[0]);
    t.Channel = *channel;
    // The words after the channel may come in either order: "retain" sets the flag, the first
    // other word is the field, and a second other word voids the row. "a/b 12 temp retain" and
    // "a/b 12 retain temp" read alike.
    for (size_t i = 2; i < words.size(); ++i) {
        if (words[i] == "retain") {
            t.Retain = true;
        } else if (t.Field.empty()) {
            t.Field = std::string(words[i]);
        } else {
            return std::nullopt;
        }
    }
    return t;
}

std::optional<TMqttValue> FromText(std::string_view text, std::string& why) {
    TMqttValue v;
    const std::string_view trimmed = Trimmed(text);
    double number = 0;
    // Only the number test ignores surrounding blanks; a payload kept as text keeps them. An
    // infinite or NaN result does not count as a number and goes on to the text branch.
    if (ParseNumber(trimmed, number) && std::isfinite(number)) {
        v.IsNumber = true;
        v.Number = number;
        return v;
    }
    if (!IsValidUtf8(text)) {
        why = "kein gültiges UTF-8";
        return std::nullopt;
    }
    v.Text = std::string(text);
    return v;
}

std::optional<TMqttValue> FromJson(std::string_view payload, const std::string& field,
                                   std::string& why) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray::fromRawData(payload.data(), static_cast<qsizetype>(payload.size())), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        why = "kein JSON-Objekt";
        return std::nullopt;
    }
    // Goes down one object per dot-separated part: for "ENERGY.Power" the value is first the whole
    // document, then ENERGY, then Power. A key that itself contains a dot cannot be reached. A
    // null field counts as present and is refused at the end, like an array or object.
    QJsonValue value = doc.object();
    for (const QString& part : QString::fromStdString(field).split(u'.')) {
        if (!value.isObject() || !value.toObject().contains(part)) {
            why = "Feld " + field + " fehlt";
            return std::nullopt;
        }
        value = value.toObject().value(part);
    }
    if (value.isDouble()) {
        TMqttValue v;
        v.IsNumber = true;
        v.Number = value.toDouble();
        return v;
    }
    if (value.isBool()) {
        TMqttValue v;
        v.IsNumber = true;
        v.Number = value.toBool() ? 1 : 0;
        return v;
    }
    if (value.isString()) {
        return FromText(value.toString().toStdString(), why);
    }
    why = "Feld " + field + " ist kein Wert";
    return std::nullopt;
}

}  // namespace

std::vector<TMqttValueTopic> ParseMqttValueTopics(std::string_view text) {
    std::vector<TMqttValueTopic> rows;
    while (!text.empty()) {
        const size_t end = text.find(';');
        // Without a further ';' `end` is npos and substr takes the rest of the text. An empty row,
        // as between two separators, has too few words for ParseRow and is dropped.
        const std::string_view row = text.substr(0, end);
        if (std::optional<TMqttValueTopic> t = ParseRow(row)) {
            rows.push_back(std::move(*t));
        }
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return rows;
}

std::string MqttValueTopicsText(const std::vector<TMqttValueTopic>& rows) {
    std::string out;
    for (const TMqttValueTopic& t : rows) {
        if (!out.empty()) {
            out += "; ";
        }
        out += t.Topic;
        out += ' ';
        out += std::to_string(t.Channel);
        if (!t.Field.empty()) {
            out += ' ';
            out += t.Field;
        }
        if (t.Retain) {
            out += " retain";
        }
    }
    return out;
}

std::vector<std::vector<std::string>> MqttValueTopicCells(
    const std::vector<TMqttValueTopic>& rows) {
    std::vector<std::vector<std::string>> cells;
    for (const TMqttValueTopic& t : rows) {
        cells.push_back({t.Topic, std::to_string(t.Channel), t.Field, t.Retain ? "ja" : ""});
    }
    return cells;
}

std::vector<TMqttValueTopic> MqttValueTopicsFromCells(
    const std::vector<std::vector<std::string>>& cells) {
    std::vector<TMqttValueTopic> rows;
    for (const auto& row : cells) {
        // Cells missing at the end of a short row read as empty: without a fourth cell the row is
        // not retained, without a second it is dropped.
        auto cell = [&](size_t i) {
            return i < row.size() ? std::string(Trimmed(row[i])) : std::string();
        };
        const std::string topic = cell(0);
        const std::optional<int> channel = ChannelNumber(cell(1));
        // Blanks would split the row in the text form; a topic or field never has them.
        if (topic.empty() || topic.find_first_of(" \t;") != std::string::npos || !channel ||
            cell(2).find_first_of(" \t;") != std::string::npos) {
            continue;
        }
        const std::string retain = cell(3);
        // The values are positional and must follow the member order of TMqttValueTopic.
        rows.push_back({topic, *channel, cell(2), !retain.empty() && retain != "nein"});
    }
    return rows;
}

std::optional<TMqttValue> ReadMqttValue(std::string_view payload, const std::string& field,
                                        std::string& why) {
    return field.empty() ? FromText(payload, why) : FromJson(payload, field, why);
}

// The outputs are written only after the last check, so a false result leaves both untouched. For
// "#12F21,5;" the digit loop stops at i = 3 on 'F'; the value is the 9 - 3 - 2 = 4 characters from
// index 4, "21,5", which becomes "21.5".
bool SplitPanelCommand(std::string_view command, int& channel, std::string& value) {
    if (command.size() < 3 || command.front() != '#' || command.back() != ';') {
        return false;
    }
    size_t i = 1;
    int n = 0;
    while (i < command.size() && i <= 3 && command[i] >= '0' && command[i] <= '9') {
        n = n * 10 + (command[i] - '0');
        ++i;
    }
    // Refuses a command without digits, and one such as "#12;" where the closing ';' stands in the
    // type's place. "#12F;" passes with an empty value.
    if (i == 1 || i + 1 >= command.size()) {
        return false;
    }
    const char type = command[i];
    value.assign(command.substr(i + 1, command.size() - i - 2));
    if (type == 'F') {
        for (char& c : value) {
            if (c == ',') {
                c = '.';
            }
        }
    }
    channel = n;
    return true;
}

// Takes one character per round: the lead byte's top bits tell how many continuation bytes follow,
// and each of these adds six bits to `code`. E2 82 AC goes from 0x2 through 0x82 to 0x20AC. Empty
// text is valid.
bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<uint8_t>(text[i]);
        size_t more = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + more >= text.size()) {
            return false;
        }
        for (size_t k = 1; k <= more; ++k) {
            const auto d = static_cast<uint8_t>(text[i + k]);
            if ((d & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are no characters.
        static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // kLeast is indexed by the number of continuation bytes: C0 80 decodes to 0, below the
        // 0x80 that a two-byte form must reach.
        if (code < kLeast[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += more + 1;
    }
    return true;
}

bool IsPublishableTopic(std::string_view topic) {
    return !topic.empty() && topic.find_first_of("+#") == std::string_view::npos;
}

}  // namespace melvort
