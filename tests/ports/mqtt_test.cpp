/*
 * Runs the MQTT port against a broker that the fixture starts, with a separate device client on
 * the other side, so each message takes the way device, broker, port, panel or back. What arrives
 * is read from the panel's recorded numbers and texts. It comes asynchronously, so a test first
 * waits for the message it expects last and then compares the rest. Failures are checked by the
 * words the port gives for them. The tests at the end need no broker: they check the text and cell
 * forms of the value topic table and the UTF-8 check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MqttTestSupport.h"
#include "PortTestSupport.h"
#include "ports/MqttPort.h"

namespace melvort {
namespace {

using namespace testing;

// An MQTT port of a small panel (numbers on 5, 6, 12, 14, 15, texts on 7 and 13) on the
// test's broker, and a device there.
class MqttTest : public ::testing::Test {
  protected:
    // The port starts out on the broker's open listener, which wants neither login nor TLS; tests
    // that need another one change the port text themselves.
    void SetUp() override {
        ASSERT_TRUE(broker.Ok());
        port.SetHost("127.0.0.1");
        port.SetPortText(std::to_string(broker.OpenPort()));
        TMqttPort::SetAskPassword({});
    }
    // The password question belongs to the class, not to one port, so it would last into the next
    // test. One test installs a lambda that refers to its own local variables, which are gone by
    // then.
    void TearDown() override { TMqttPort::SetAskPassword({}); }

    // A failed ASSERT in here leaves only this helper: the test is marked as failed, but its body
    // goes on after the call.
    void ConnectPanel() {
        ASSERT_TRUE(panel.Connect()) << FailureWords(port);
        EXPECT_EQ(FailureWords(port), "");
    }

    // The order of the members matters. The port is created with the panel's terminal and belongs
    // to the panel, so the panel must come first, and port is only a reference into it. The broker
    // is declared before both and is therefore destroyed after them.
    MqttBroker broker;
    Panel panel{{5, 6, 12, 14, 15}, {7, 13}};
    TMqttPort& port = panel.AddPort(std::make_unique<TMqttPort>(panel.terminal));
};

TEST_F(MqttTest, CommandTopicsCarryCommandsBothWays) {
    ConnectPanel();
    MqttDevice device(broker.OpenPort());
    ASSERT_TRUE(device.Ok());
    // The subscription has to stand before the port sends: a message that is not retained goes
    // only to those subscribed at that moment.
    ASSERT_TRUE(device.Subscribe("melvort/device/rx"));
    // The panel subscribed before Connect returned; any device matching "+" is heard.
    ASSERT_TRUE(device.Publish("melvort/board1/tx", "#5F12,3;#6F1;"));
    // The characters before the "#" are skipped, so only the text "Test" reaches channel 7. This
    // is the last message the panel should take, so the wait below is for it, and the numbers of
    // the first message are compared after it.
    ASSERT_TRUE(device.Publish("melvort/board2/tx", "xx#7STest;"));
    ASSERT_TRUE(device.Publish("melvort/board1/other", "#5F99;"));  // not a command topic
    ASSERT_TRUE(WaitUntil([&] { return panel.Strings(7).size() == 1; }));
    EXPECT_EQ(panel.Values(5), (std::vector<double>{12.3}));
    EXPECT_EQ(panel.Values(6), (std::vector<double>{1}));
    EXPECT_EQ(panel.Strings(7), (std::vector<std::string>{"Test"}));

    // Each Send becomes a message of its own, with the command unchanged as its payload.
    port.Send("#10F1;");
    port.Send("#11SHallo;");
    ASSERT_TRUE(device.AwaitMessages(2));
    const auto got = device.Messages();
    EXPECT_EQ(got[0].Topic, "melvort/device/rx");
    EXPECT_EQ(got[0].Payload, "#10F1;");
    EXPECT_EQ(got[1].Payload, "#11SHallo;");
    // A second value would be the 99 from the topic that is not a command topic. Looking again
    // after the two messages to the device gives it more time to show up.
    EXPECT_EQ(panel.Values(5).size(), 1u);
    panel.Disconnect();
}

TEST_F(MqttTest, ValueTopicsSetNumbersAndTextsAndTakeWhatThePanelSends) {
    // A row is a topic, a channel, then optionally the JSON field to read and the word "retain". A
    // dot in the field steps into a nested object: "sensor.temp" finds -3 in {"sensor": {"temp":
    // -3}}.
    port.SetValueTopicsText(
        "lab/temp 5; lab/+/json 6 temperature; lab/nested 12 sensor.temp; lab/state 13; "
        "lab/flag 14 on; lab/set 15 retain");
    ConnectPanel();
    MqttDevice device(broker.OpenPort());
    ASSERT_TRUE(device.Ok());
    ASSERT_TRUE(device.Subscribe("lab/set"));
    struct Case {
        std::string topic;
        std::string payload;
    };
    // The payloads vary in how a number may be written: blanks and a line end around it, a decimal
    // comma, a JSON string ("18,5" gives 18.5) and a JSON true, which gives 1. Channel 13 takes
    // text, so "ON" stays as it is.
    const std::vector<Case> cases{
        {"lab/temp", "21.5"},
        {"lab/temp", " 21,75\n"},
        {"lab/a/json", R"({"temperature": 19.5, "humidity": 40})"},
        {"lab/b/json", R"({"temperature": "18,5"})"},
        {"lab/nested", R"({"sensor": {"temp": -3}})"},
        {"lab/state", "ON"},
        {"lab/flag", R"({"on": true})"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(device.Publish(c.topic, c.payload));
    }
    // Channel 14 belongs to the last case, so its value is the sign that the earlier ones have
    // been handled too.
    ASSERT_TRUE(WaitUntil([&] { return panel.Values(14).size() == 1; }));
    EXPECT_EQ(panel.Values(5), (std::vector<double>{21.5, 21.75}));
    EXPECT_EQ(panel.Values(6), (std::vector<double>{19.5, 18.5}));
    EXPECT_EQ(panel.Values(12), (std::vector<double>{-3}));
    EXPECT_EQ(panel.Strings(13), (std::vector<std::string>{"ON"}));
    EXPECT_EQ(panel.Values(14), (std::vector<double>{1}));

    // What the panel sends on a mapped channel goes out as the plain value.
    port.Send("#15F21,5;");
    // The frame is taken off in both forms: "#15F21,5;" goes out as "21.5", with a point for the
    // comma, and this text command as "AUS".
    port.Send("#15SAUS;");
    ASSERT_TRUE(device.AwaitMessages(2));
    const auto got = device.Messages();
    EXPECT_EQ(got[0].Topic, "lab/set");
    EXPECT_EQ(got[0].Payload, "21.5");
    EXPECT_EQ(got[1].Payload, "AUS");
    // Retained: a device that comes later still reads the last value.
    MqttDevice late(broker.OpenPort(), "late-device");
    ASSERT_TRUE(late.Subscribe("lab/set"));
    ASSERT_TRUE(late.AwaitMessages(1));
    EXPECT_EQ(late.Messages()[0].Payload, "AUS");
    // The broker keeps one retained message for each topic, so "AUS" has replaced "21.5". The flag
    // marks a message delivered from that store because of a new subscription.
    EXPECT_TRUE(late.Messages()[0].Retain);
}

TEST_F(MqttTest, FailedConnectSaysWhy) {
    const std::string closed = std::to_string(FreeTcpPort());
    const std::string login = std::to_string(broker.LoginPort());
    const std::string tls = std::to_string(broker.TlsPort());
    struct Case {
        std::string host;
        std::string port;
        std::string user;
        std::string password;
        // Also decides about TLS: an empty name means a plain connection.
        std::string ca;
        std::string text;
    };
    // The cases go from the outside in: nobody listening, an unknown host, an unusable port
    // number, a wrong and a missing login, then a CA that did not sign the broker's certificate
    // and a CA file that is not there.
    const std::vector<Case> cases{
        {"127.0.0.1", closed, "", "", "", "MQTT 127.0.0.1:" + closed + ": Verbindung abgelehnt"},
        {"nohost.invalid", "1883", "", "", "", "MQTT nohost.invalid:1883: Rechner nicht gefunden"},
        {"127.0.0.1", "0", "", "", "", "MQTT 127.0.0.1:0: Port ungültig"},
        {"127.0.0.1", login, MqttBroker::kUser, "falsch", "",
         "MQTT 127.0.0.1:" + login + ": Anmeldung abgelehnt"},
        {"127.0.0.1", login, "", "", "", "MQTT 127.0.0.1:" + login + ": Anmeldung abgelehnt"},
        {"127.0.0.1", tls, "", "", broker.OtherCaFile(),
         "MQTT 127.0.0.1:" + tls + ": TLS-Fehler: certificate verify failed"},
        {"127.0.0.1", tls, "", "", broker.Dir() + "/missing.crt",
         "MQTT 127.0.0.1:" + tls + ": TLS-Fehler: Zertifikat- oder Schlüsseldatei nicht lesbar"},
    };
    // One port serves all cases, so every setting is written each time, even the empty ones;
    // otherwise the login of one case would still apply in the next. The Disconnect after the
    // refused Connect lets the next case start afresh.
    for (const Case& c : cases) {
        port.SetHost(c.host);
        port.SetUser(c.user);
        port.SetPassword(c.password);
        port.SetTls(!c.ca.empty());
        port.SetCaFile(c.ca);
        port.SetPortText(c.port);
        EXPECT_FALSE(port.Connect()) << c.text;
        EXPECT_EQ(FailureWords(port), c.text);
        port.Disconnect();
    }
}

TEST_F(MqttTest, LoginAndTlsWithTheRightSecrets) {
    // The right password, asked at Connect because none is known.
    // The first answer is wrong: the broker refuses it, and the next Connect asks again,
    // saying so.
    std::vector<std::string> asked;
    // Handed out from the front, one for each question, so the number of questions must match: one
    // for the first Connect and one for the second.
    std::vector<std::string> answers{"falsch", MqttBroker::kPassword};
    TMqttPort::SetAskPassword([&](const TMqttPort::TPasswordRequest& r) {
        asked.push_back(r.Broker + " " + r.User + (r.Refused ? " abgelehnt" : ""));
        const std::string answer = answers.front();
        answers.erase(answers.begin());
        return std::optional<std::string>(answer);
    });
    port.SetUser(MqttBroker::kUser);
    port.SetPortText(std::to_string(broker.LoginPort()));
    const std::string at = "127.0.0.1:" + std::to_string(broker.LoginPort());
    // Called on the port directly, because ConnectPanel would count the refusal as a failure of
    // the test.
    EXPECT_FALSE(port.Connect());
    EXPECT_EQ(FailureWords(port), "MQTT " + at + ": Anmeldung abgelehnt");
    port.Disconnect();
    ConnectPanel();
    EXPECT_EQ(asked, (std::vector<std::string>{at + " " + MqttBroker::kUser,
                                               at + " " + MqttBroker::kUser + " abgelehnt"}));
    panel.Disconnect();
    ConnectPanel();  // kept for the run: not asked again
    // Still the two questions from before, so the accepted answer was used again without asking.
    EXPECT_EQ(asked.size(), 2u);
    panel.Disconnect();

    // A cancelled question connects nothing.
    port.SetPassword("");
    // An empty optional stands for the cancelled question. Setting the password to empty just
    // before also drops the answer kept for the run; with that one the port would connect and ask
    // nothing.
    TMqttPort::SetAskPassword(
        [](const TMqttPort::TPasswordRequest&) { return std::optional<std::string>(); });
    EXPECT_FALSE(port.Connect());
    EXPECT_EQ(FailureWords(port),
              "MQTT 127.0.0.1:" + std::to_string(broker.LoginPort()) + ": kein Passwort");
    port.Disconnect();

    // TLS with the test's CA, by name and by address.
    for (const std::string host : {"localhost", "127.0.0.1"}) {
        // The question installed above still cancels, so the user name has to go: without one the
        // port connects and asks for nothing.
        port.SetUser("");
        port.SetHost(host);
        port.SetTls(true);
        port.SetCaFile(broker.CaFile());
        port.SetPortText(std::to_string(broker.TlsPort()));
        ConnectPanel();
        // The device uses the open listener while the panel is on the TLS one. Both lead to the
        // same broker, so the message crosses over.
        MqttDevice device(broker.OpenPort());
        ASSERT_TRUE(device.Publish("melvort/tls/tx", "#5F7;"));
        EXPECT_TRUE(WaitUntil([&] { return !panel.Values(5).empty(); })) << host;
        panel.Disconnect();
    }
}

TEST_F(MqttTest, BrokerThatRestartsIsALostDeviceAndValuesComeBackWithoutAClick) {
    panel.ports.SetRetryWhenLost(true);
    port.SetValueTopicsText("lab/temp 5");
    ConnectPanel();
    {
        // The device lives only in this block, so it is gone before the broker stops.
        MqttDevice device(broker.OpenPort());
        ASSERT_TRUE(device.Publish("lab/temp", "1"));
        ASSERT_TRUE(WaitUntil([&] { return panel.Values(5).size() == 1; }));
    }
    broker.Stop();
    ASSERT_TRUE(WaitUntil([&] { return port.ConnectionLost(); }));
    EXPECT_EQ(FailureWords(port), "MQTT 127.0.0.1:" + std::to_string(broker.OpenPort()) +
                                      ": Verbindung verloren – neuer Versuch");
    // A loss is a state within the connection: Connected stays true while the port tries again,
    // and only ConnectionLost tells the difference.
    EXPECT_TRUE(port.Connected.load());
    port.Send("#5F3;");  // while lost: dropped, nothing breaks
    ASSERT_TRUE(broker.Start());
    ASSERT_TRUE(WaitUntil([&] { return !port.ConnectionLost(); }, 20000ms));
    EXPECT_EQ(FailureWords(port), "");
    // Subscribed again: a value sent now arrives.
    MqttDevice device(broker.OpenPort());
    // Sends the value again with every look, as a single one could be published before the new
    // subscription stands and would then be missed. More than one 2 may arrive that way, so the
    // test asks for at least two values and compares only the second.
    ASSERT_TRUE(WaitUntil(
        [&] {
            device.Publish("lab/temp", "2");
            return panel.Values(5).size() >= 2;
        },
        20000ms));
    EXPECT_EQ(panel.Values(5)[1], 2);
    panel.Disconnect();
}

TEST_F(MqttTest, BadPayloadsCostNothingButATraceLine) {
    // The row for "lab/#" matches the topics of the other rows and the flood below as well, but
    // none of those payloads has a field x.y.
    port.SetValueTopicsText("lab/temp 5; lab/json 6 temperature; lab/text 7; lab/# 12 x.y");
    // With "#" a command topic may have any depth, so the deep topic below matches it too.
    port.SetCommandTopic("melvort/#");
    ConnectPanel();
    MqttDevice device(broker.OpenPort());
    ASSERT_TRUE(device.Ok());
    std::string deep = "melvort";
    for (int i = 0; i < 1000; ++i) {
        deep += "/l";
    }
    struct Case {
        std::string topic;
        std::string payload;
    };
    // Two payloads of 1 MiB, one without any complete command and one with a number that never
    // seems to end, then texts that are not valid UTF-8, then JSON that is broken, lacks the
    // field, or holds a list where a number belongs.
    const std::vector<Case> cases{
        {"melvort/a/tx", std::string(1 << 20, '#')},
        {"melvort/a/tx", "#5F" + std::string(1 << 20, '1') + ";"},
        {"lab/text", "\xC3\x28 bad"},
        {"lab/text", "\xED\xA0\x80"},  // a surrogate
        {"lab/json", "{not json"},
        {"lab/json", R"({"humidity": 40})"},
        {"lab/json", R"({"temperature": [1, 2]})"},
        {"lab/json", "[1, 2]"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(device.Publish(c.topic, c.payload));
    }
    {
        // The broker may refuse so deep a topic and drop the device that sent it.
        MqttDevice rude(broker.OpenPort(), "rude-device");
        // Sent by a client of its own, so that a broker that drops the sender does not take away
        // the device the test still needs. The result is left unchecked because either outcome is
        // fine.
        rude.Publish(deep, "#5F1;");
    }
    // A flood of retained messages, which a later subscriber gets at once.
    for (int i = 0; i < 2000; ++i) {
        device.Publish("lab/flood/" + std::to_string(i), "{}", true, 0);
    }
    // The good messages come last: their arrival shows that the port got through everything before
    // them.
    ASSERT_TRUE(device.Publish("melvort/a/tx", "#5F42;"));
    ASSERT_TRUE(device.Publish("lab/text", "gut"));
    ASSERT_TRUE(WaitUntil([&] { return !panel.Strings(7).empty(); }));
    ASSERT_TRUE(WaitUntil([&] { return !panel.Values(5).empty(); }));
    EXPECT_EQ(panel.Strings(7), (std::vector<std::string>{"gut"}));
    // Only the last value counts, since the "#5F1;" of the deep topic may have come through before
    // it.
    EXPECT_EQ(panel.Values(5).back(), 42);
    EXPECT_TRUE(panel.Values(6).empty());

    // A panel that subscribes into the retained flood takes it and goes on.
    Panel other{{5}};
    auto& late = other.AddPort(std::make_unique<TMqttPort>(other.terminal));
    late.SetHost("127.0.0.1");
    late.SetPortText(std::to_string(broker.OpenPort()));
    // The "+" matches all 2000 flood topics, and "{}" has no field "missing", so every one of them
    // is read and none gives a value.
    late.SetValueTopicsText("lab/flood/+ 5 missing");
    ASSERT_TRUE(other.Connect()) << FailureWords(late);
    ASSERT_TRUE(device.Publish("melvort/a/tx", "#5F1;"));
    other.Disconnect();
    panel.Disconnect();
}

TEST_F(MqttTest, TwoPanelsShareAValueTopic) {
    port.SetValueTopicsText("lab/lamp 5 retain");
    ConnectPanel();
    Panel other{{5}};
    auto& second = other.AddPort(std::make_unique<TMqttPort>(other.terminal));
    second.SetHost("127.0.0.1");
    second.SetPortText(std::to_string(broker.OpenPort()));
    second.SetValueTopicsText("lab/lamp 5");
    // A broker closes the older connection when a second client comes with the same id, so two
    // panels with equal ids would keep throwing each other out.
    EXPECT_NE(second.GetClientId(), port.GetClientId());
    ASSERT_TRUE(other.Connect()) << FailureWords(second);
    bool sent = false;
    // Goes through the terminal rather than the port, as a control of the panel would, so the flag
    // also tells whether a port took the command.
    panel.terminal.Send(5, "#5F1;", sent);
    EXPECT_TRUE(sent);
    ASSERT_TRUE(WaitUntil([&] { return other.Values(5).size() == 1; }));
    EXPECT_EQ(other.Values(5)[0], 1);
    // Its own publication does not come back to the first panel.
    EXPECT_TRUE(panel.Values(5).empty());
    other.Disconnect();
    panel.Disconnect();
}

// Of the faulty rows, "bad" has no channel, 1000 is too high for one, and "y 7 a b" has a second
// word after the field that is not "retain". They are dropped without harm to their neighbours.
// Channel 0 is valid. Writing brings blanks and separators into one form, which reads back as the
// same rows.
TEST(MqttValueTopics, TableTextReadsAndWritesRows) {
    const auto rows = ParseMqttValueTopics(
        " tele/plug/SENSOR 12 ENERGY.Power ;cmnd/plug/POWER 13 retain;; bad; x 1000; y 7 a b;"
        " z 0 f retain");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (TMqttValueTopic{"tele/plug/SENSOR", 12, "ENERGY.Power", false}));
    EXPECT_EQ(rows[1], (TMqttValueTopic{"cmnd/plug/POWER", 13, "", true}));
    EXPECT_EQ(rows[2], (TMqttValueTopic{"z", 0, "f", true}));
    EXPECT_EQ(MqttValueTopicsText(rows),
              "tele/plug/SENSOR 12 ENERGY.Power; cmnd/plug/POWER 13 retain; z 0 f retain");
    EXPECT_EQ(ParseMqttValueTopics(MqttValueTopicsText(rows)), rows);
}

// Blanks and semicolons separate the parts of the text form, so a cell with one inside its topic
// or field could not be read back from it. That is why "a b" and "lab/t;x" are refused, while
// blanks at the ends are only trimmed.
TEST(MqttValueTopics, TableCellsAndBack) {
    const std::vector<TMqttValueTopic> rows{{"tele/plug/SENSOR", 12, "ENERGY.Power", false},
                                            {"cmnd/plug/POWER", 13, "", true}};
    const std::vector<std::vector<std::string>> cells = MqttValueTopicCells(rows);
    EXPECT_EQ(cells,
              (std::vector<std::vector<std::string>>{{"tele/plug/SENSOR", "12", "ENERGY.Power", ""},
                                                     {"cmnd/plug/POWER", "13", "", "ja"}}));
    EXPECT_EQ(MqttValueTopicsFromCells(cells), rows);
    // Rows the text form could not hold are left out; short rows and blanks around cells are
    // taken; any text but "nein" retains.
    EXPECT_EQ(MqttValueTopicsFromCells({{"", "5"},
                                        {"a b", "5"},
                                        {"lab/x", "1000"},
                                        {"lab/x", "5", "a b"},
                                        {"lab/t;x", "5"},
                                        {" lab/y ", " 7 "},
                                        {"lab/z", "8", "", "nein"},
                                        {"lab/w", "9", "", "x"}}),
              (std::vector<TMqttValueTopic>{
                  {"lab/y", 7, "", false}, {"lab/z", 8, "", false}, {"lab/w", 9, "", true}}));
}

// Correct lead and continuation bytes are not enough: overlong forms, surrogates and values above
// the last code point must be refused as well as sequences that are cut short.
TEST(MqttValueTopics, Utf8Check) {
    struct Case {
        std::string text;
        bool valid;
    };
    const std::vector<Case> cases{
        {"Grüße €", true},       {"\xF0\x9F\x98\x80", true},  {"\xC3", false}, {"\xC0\xAF", false},
        {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false}, {"\xFF", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.text;
    }
}

}  // namespace
}  // namespace melvort
