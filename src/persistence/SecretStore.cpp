/*
 * Runs the keychain's asynchronous jobs as blocking calls and builds a password lookup on them
 * that falls back to asking. A timeout, or a read error other than a missing entry, marks the
 * store unavailable; later reads and writes then return at once without starting a job.
 */
#include "SecretStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QString>
#include <QTimer>

#include "core/Trace.h"

namespace melvort {
namespace {

const QString kService = QStringLiteral("Melvort");

// Runs the job to its end, or until `timeoutMs`; false when it did not end in time. A job that
// is still running deletes itself when it ends.
bool RunJob(QKeychain::Job* job, int timeoutMs) {
    bool done = false;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // The job must outlive its finished signal, because the caller still reads its error and data
    // and then deletes it.
    job->setAutoDelete(false);
    job->start();
    // Should finished arrive during start(), quit() would come before exec() and have no effect,
    // and the loop would run until the timer.
    if (!done) {
        loop.exec();
    }
    if (!done) {
        // From here the job owns itself, so a caller that gets false must not touch it. The
        // handler is cut off because it writes to locals of this call.
        QObject::disconnect(job, nullptr, &loop, nullptr);
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
    }
    return done;
}

}  // namespace

TSecretStore::TRead TKeychainStore::Read(const std::string& key, std::string& secret) {
    if (unavailable_) {
        return TRead::Unavailable;
    }
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(QString::fromStdString(key));
    if (!RunJob(job, timeoutMs_)) {
        Trace("Schlüsselbund: keine Antwort");
        unavailable_ = true;
        return TRead::Unavailable;
    }
    TRead result = TRead::Unavailable;
    if (job->error() == QKeychain::NoError) {
        secret = job->textData().toStdString();
        result = TRead::Found;
    } else if (job->error() == QKeychain::EntryNotFound) {
        result = TRead::NotFound;
    } else {
        Trace("Schlüsselbund: ", job->errorString().toStdString());
        unavailable_ = true;
    }
    delete job;
    return result;
}

bool TKeychainStore::Write(const std::string& key, const std::string& secret) {
    if (unavailable_) {
        return false;
    }
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(QString::fromStdString(key));
    job->setTextData(QString::fromStdString(secret));
    if (!RunJob(job, timeoutMs_)) {
        unavailable_ = true;
        return false;
    }
    // Unlike a timeout, a failed write leaves the store in use for later calls.
    const bool ok = job->error() == QKeychain::NoError;
    delete job;
    return ok;
}

std::string TMqttPasswords::Key(const std::string& broker, const std::string& user) {
    return "mqtt://" + user + "@" + broker;
}

std::optional<std::string> TMqttPasswords::Find(const std::string& broker, const std::string& user,
                                                bool refused) {
    const std::string key = Key(broker, user);
    std::string secret;
    const TSecretStore::TRead read = store_.Read(key, secret);
    // A refused password is passed over even when found; the new answer then replaces it under the
    // same key.
    if (read == TSecretStore::TRead::Found && !refused) {
        return secret;
    }
    std::optional<std::string> answer = ask_ ? ask_(broker, user, refused) : std::nullopt;
    if (answer && read != TSecretStore::TRead::Unavailable) {
        store_.Write(key, *answer);
    }
    return answer;
}

}  // namespace melvort
