#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace melvort {

// Where secrets (a broker's password) are kept outside the project file.
class TSecretStore {
  public:
    enum class TRead { Found, NotFound, Unavailable };
    virtual ~TSecretStore() = default;
    virtual TRead Read(const std::string& key, std::string& secret) = 0;
    // False when the store took nothing.
    virtual bool Write(const std::string& key, const std::string& secret) = 0;
};

// The system's secret store (the desktop's keyring, KWallet) through QtKeychain, under the
// service "Melvort". Where none answers (no desktop login, no session bus) a read says so
// within `timeoutMs`, and the store is not asked again in this run. User-interface thread.
class TKeychainStore : public TSecretStore {
  public:
    explicit TKeychainStore(int timeoutMs = 3000) : timeoutMs_(timeoutMs) {}
    TRead Read(const std::string& key, std::string& secret) override;
    bool Write(const std::string& key, const std::string& secret) override;

  private:
    int timeoutMs_;
    bool unavailable_ = false;
};

// An MQTT port's password, from the secret store or else asked. A password that was asked is
// written into the store where it answers, and kept for the run only where it does not.
class TMqttPasswords {
  public:
    using TAsk = std::function<std::optional<std::string>(const std::string& broker,
                                                          const std::string& user, bool refused)>;
    TMqttPasswords(TSecretStore& store, TAsk ask) : store_(store), ask_(std::move(ask)) {}

    // For `broker` ("broker.local:1883") and `user`; a password the broker `refused` is not
    // taken from the store again. Nothing when the user cancelled the question.
    std::optional<std::string> Find(const std::string& broker, const std::string& user,
                                    bool refused);
    // The store's key: the broker with its port and the user name.
    static std::string Key(const std::string& broker, const std::string& user);

  private:
    TSecretStore& store_;
    TAsk ask_;
};

}  // namespace melvort
