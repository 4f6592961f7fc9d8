// The checked-in translations hold every text of the sources, each translated.
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace melvort {
namespace {

#if defined(MELVORT_LUPDATE) && defined(MELVORT_TS_FILES)

// One message of a .ts file: its translation and whether a translator still has to see it.
struct TMessage {
    QString Translation;
    bool Unfinished = false;
};

// "context | source | comment" to the message.
using TMessages = QMap<QString, TMessage>;

// Walks the XML once and gathers the parts of a key as their elements pass. The entry is stored at
// `translation`, so `source` and `comment` have to stand before it within their message.
TMessages ReadTs(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    TMessages messages;
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    QString comment;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        const auto name = xml.name();
        // Not cleared with each message: a context names itself once, and the name holds for all
        // messages up to the next one.
        if (name == u"name") {
            context = xml.readElementText();
        } else if (name == u"message") {
            // `comment` is optional. Without clearing it, a message that has none would get the
            // comment of the message before it and so a wrong key.
            source.clear();
            comment.clear();
        } else if (name == u"source") {
            source = xml.readElementText();
        } else if (name == u"comment") {
            comment = xml.readElementText();
        } else if (name == u"translation") {
            TMessage message;
            message.Unfinished =
                xml.attributes().value(QStringLiteral("type")) == QStringLiteral("unfinished");
            // Plural translations sit in child elements. By default readElementText() treats a
            // child as an error, which would end the reading there.
            message.Translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            messages.insert(
                context + QStringLiteral(" | ") + source + QStringLiteral(" | ") + comment,
                message);
        }
    }
    // atEnd() also turns true on an error, so a damaged file leaves the loop with only part of its
    // messages; this tells it from a file read to its end.
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

// lupdate run over the sources into a copy of `ts`, with the options of `make translations`.
TMessages UpdatedCopy(const QString& ts, const QTemporaryDir& dir) {
    // lupdate rewrites the file it is given, so it gets a copy and the checked-in one stays as it
    // is. `dir` belongs to the caller and removes the copy when it goes.
    const QString copy = dir.filePath(QStringLiteral("copy.ts"));
    EXPECT_TRUE(QFile::copy(ts, copy));
    QStringList arguments = QString::fromUtf8(MELVORT_LUPDATE_OPTIONS).split(u'|');
    arguments << QStringLiteral(MELVORT_SOURCE_DIR "/src") << QStringLiteral("-ts") << copy;
    QProcess lupdate;
    lupdate.start(QStringLiteral(MELVORT_LUPDATE), arguments);
    EXPECT_TRUE(lupdate.waitForFinished(60000));
    EXPECT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    return ReadTs(copy);
}

// Compares the key sets in both directions: a key only in the sources is a text not yet taken
// over, a key only in the checked-in file is a leftover.
TEST(TranslationFiles, HoldEverySourceTextAndTranslateEach) {
    for (const QString& ts : QString::fromUtf8(MELVORT_TS_FILES).split(u'|')) {
        SCOPED_TRACE(ts.toStdString());
        // A new directory for each language, since QFile::copy() does not overwrite and the copy
        // has the same name every time.
        QTemporaryDir dir;
        const TMessages checkedIn = ReadTs(ts);
        const TMessages sources = UpdatedCopy(ts, dir);
        // An empty result would let the loop below pass without checking anything.
        ASSERT_FALSE(sources.isEmpty());
        for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
            EXPECT_TRUE(checkedIn.contains(it.key()))
                << "missing, run make translations and translate it: " << it.key().toStdString();
        }
        for (auto it = checkedIn.cbegin(); it != checkedIn.cend(); ++it) {
            EXPECT_TRUE(sources.contains(it.key()))
                << "no longer in the sources, run make translations: " << it.key().toStdString();
            EXPECT_FALSE(it->Unfinished) << "unfinished: " << it.key().toStdString();
            EXPECT_FALSE(it->Translation.isEmpty()) << "not translated: " << it.key().toStdString();
        }
    }
}

#endif

}  // namespace
}  // namespace melvort
