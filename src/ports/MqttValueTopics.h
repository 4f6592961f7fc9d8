#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace melvort {

// One row of an MQTT port's value topics: a topic (wildcards allowed for receiving) whose
// payload is the plain value of `Channel`, taken from the JSON field `Field` when it is set
// ("temperature", or "sensor.temp" for a nested object). What the panel sends on that channel
// is published to the topic, retained when `Retain` is set.
struct TMqttValueTopic {
    std::string Topic;
    int Channel = 0;
    std::string Field;
    bool Retain = false;

    bool operator==(const TMqttValueTopic&) const = default;
};

// The table as the settings panel and the project file hold it, one row after the other
// separated by ";": "<topic> <channel> [<field>] [retain]", for instance
// "tele/plug/SENSOR 12 ENERGY.Power; cmnd/plug/POWER 13 retain". Rows that do not read
// (no topic, a channel outside 0..999) are left out.
std::vector<TMqttValueTopic> ParseMqttValueTopics(std::string_view text);
std::string MqttValueTopicsText(const std::vector<TMqttValueTopic>& rows);

// The table as cells for editing, a row per value topic: topic, channel, field, and "ja" where
// it is retained. Back from cells, a row without topic or with a channel outside 0..999 is
// left out, and any text in the last cell but "nein" retains.
std::vector<std::vector<std::string>> MqttValueTopicCells(const std::vector<TMqttValueTopic>& rows);
std::vector<TMqttValueTopic> MqttValueTopicsFromCells(
    const std::vector<std::vector<std::string>>& cells);

// What a value topic's payload sets its channel to.
struct TMqttValue {
    bool IsNumber = false;
    double Number = 0;
    std::string Text;
};

// Reads a payload: a number ("21.5" or "21,5", blanks around it allowed) sets the number,
// other text (valid UTF-8) the text. With `field` the payload must be a JSON object and the
// value is that field's (a number, a string read as above, true/false as 1/0). Nothing when
// the payload does not give a value; `why` then says why, for the trace.
std::optional<TMqttValue> ReadMqttValue(std::string_view payload, const std::string& field,
                                        std::string& why);

// The plain value of a command the panel sends ("#12F21,5;" gives channel 12 and "21.5",
// "#13SON;" channel 13 and "ON"). Numbers use "." as most devices read them. False when
// the text is no command.
bool SplitPanelCommand(std::string_view command, int& channel, std::string& value);

// True when `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// True when the topic has no wildcard, so it can be published to.
bool IsPublishableTopic(std::string_view topic);

}  // namespace melvort
