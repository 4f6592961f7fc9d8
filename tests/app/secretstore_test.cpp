// Where an MQTT password comes from: the system's secret store, else the question, and what
// is kept of an answer.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>

#include "persistence/SecretStore.h"

namespace melvort {
namespace {

// Stands in for the system's secret store with a plain map. `available` false makes both calls
// fail as a store that cannot be reached would, which Read() reports as Unavailable and not as
// NotFound.
class FakeStore : public TSecretStore {
  public:
    TRead Read(const std::string& key, std::string& secret) override {
        reads.push_back(key);
        if (!available) {
            return TRead::Unavailable;
        }
        auto it = secrets.find(key);
        if (it == secrets.end()) {
            return TRead::NotFound;
        }
        // `secret` is written only on Found; with the other two results the caller's string keeps
        // what it held.
        secret = it->second;
        return TRead::Found;
    }
    bool Write(const std::string& key, const std::string& secret) override {
        if (!available) {
            return false;
        }
        secrets[key] = secret;
        return true;
    }
    bool available = true;
    std::map<std::string, std::string> secrets;
    std::vector<std::string> reads;
};

TEST(MqttPasswords, StoreFirstThenTheQuestionAndWhatIsKept) {
    const std::string key = TMqttPasswords::Key("broker.local:1883", "labor");
    EXPECT_EQ(key, "mqtt://labor@broker.local:1883");
    struct Case {
        const char* name;
        bool available;
        std::optional<std::string> stored;
        bool refused;
        std::optional<std::string> answer;
        // What Find() must return; nullopt stands for no password at all, as after a cancelled
        // question.
        std::optional<std::string> found;
        bool asked;
        std::optional<std::string> storedAfter;
    };
    // Each row runs against a store of its own. In the second row the store holds "alt" but the
    // broker refused it, so the question is put, "neu" is returned and "neu" replaces "alt". In
    // the fourth row "neu" is returned as well, but nothing can be written.
    const std::vector<Case> cases{
        {"in the store", true, "alt", false, "neu", "alt", false, "alt"},
        {"refused: asked again, kept", true, "alt", true, "neu", "neu", true, "neu"},
        {"not in the store: asked, kept", true, std::nullopt, false, "neu", "neu", true, "neu"},
        {"no store: asked, not kept", false, std::nullopt, false, "neu", "neu", true, std::nullopt},
        {"cancelled", true, std::nullopt, false, std::nullopt, std::nullopt, true, std::nullopt},
    };
    for (const Case& c : cases) {
        FakeStore store;
        store.available = c.available;
        if (c.stored) {
            store.secrets[key] = *c.stored;
        }
        bool asked = false;
        // The lambda stands for the question to the user. It captures `asked` and `c` by
        // reference, which both outlive `passwords` within one turn of the loop.
        TMqttPasswords passwords(
            store, [&](const std::string& broker, const std::string& user, bool refused) {
                asked = true;
                EXPECT_EQ(broker, "broker.local:1883");
                EXPECT_EQ(user, "labor");
                EXPECT_EQ(refused, c.refused);
                return c.answer;
            });
        EXPECT_EQ(passwords.Find("broker.local:1883", "labor", c.refused), c.found) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
        auto it = store.secrets.find(key);
        // Looks into the map directly, past Read(), so that the row without an available store can
        // be checked too.
        EXPECT_EQ(it == store.secrets.end() ? std::nullopt : std::optional(it->second),
                  c.storedAfter)
            << c.name;
    }
}

// No session bus to reach a secret service, as on CI or a machine without a desktop login:
// the store says so instead of waiting for a long D-Bus time-out, and is not asked again.
TEST(KeychainStore, WithoutASecretServiceItSaysSo) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "Qt's D-Bus thread hands its events over through futexes the thread "
                    "sanitizer cannot see";
#endif
    const QByteArray before = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Set before the store is built, so that no access of it can see the real bus address.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/melvort-test-bus");
    TKeychainStore store;
    std::string secret;
    EXPECT_EQ(store.Read("mqtt://test@127.0.0.1:1", secret), TSecretStore::TRead::Unavailable);
    EXPECT_FALSE(store.Write("mqtt://test@127.0.0.1:1", "x"));
    EXPECT_EQ(store.Read("mqtt://test@127.0.0.1:1", secret), TSecretStore::TRead::Unavailable);
    // A null QByteArray means the variable was not set, an empty one that it was set to nothing.
    // Putting a null value back with qputenv would leave the variable defined for the tests that
    // follow.
    if (before.isNull()) {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    } else {
        qputenv("DBUS_SESSION_BUS_ADDRESS", before);
    }
}

}  // namespace
}  // namespace melvort
