// The rows of every class's property listing and the keys of its section, in order, against a
// table checked in beside this test. Moving a row or a key changes what the panel shows or the
// bytes a project saves; the table makes such a change visible in review. After an intended
// change, run the test with MELVORT_WRITE_ORDER_TABLE=1 to write the table anew.

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextStream>
#include <cstdlib>

#include "elements/ElementClass.h"
#include "elements/ElementsFixture.h"

namespace melvort::testing {
namespace {

const QString kTablePath = QStringLiteral(MELVORT_TESTS_DIR "/elements/property_order.txt");

// The texts a row shows and the kinds of its widgets, in the order they were made, and its
// height.
QString DescribeRow(const TEEEintrag& row) {
    QStringList texts;
    QStringList kinds;
    for (QObject* child : row.children()) {
        if (child->isWidgetType())
            kinds << QString::fromLatin1(child->metaObject()->className());
        if (auto* label = qobject_cast<QLabel*>(child)) {
            texts << label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(child)) {
            texts << button->text();
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(child)) {
            texts << memo->toPlainText().left(40);
        }
    }
    texts.removeAll(QString());
    return QStringLiteral("  row h=%1 [%2] | %3")
        .arg(row.height())
        .arg(kinds.join(QLatin1Char(' ')), texts.join(QStringLiteral(" | ")));
}

QString DescribeKey(const TFLEintrag& key) {
    QString line = QStringLiteral("  key ") + QString::fromStdString(key.Name);
    if (key.Index != 0)
        line += QStringLiteral(" index=%1").arg(key.Index);
    if (!key.Enabled)
        line += QStringLiteral(" disabled");
    return line;
}

QString DescribeClasses(const TElementClasses& classes) {
    QString out;
    QTextStream stream(&out);
    for (const auto& elementClass : classes.All()) {
        stream << QString::fromStdString(elementClass->SectionName) << " \""
               << elementClass->AddCaption << "\"\n";
        for (const TEEEintrag* row : elementClass->Listing->Entries)
            stream << DescribeRow(*row) << '\n';
        for (const auto& key : elementClass->FileSet->Entries())
            stream << DescribeKey(*key) << '\n';
    }
    return out;
}

class PropertyOrderTest : public ElementsTest {};

TEST_F(PropertyOrderTest, RowsAndKeysOfEveryClassKeepTheirOrder) {
    const QString actual = DescribeClasses(Ws->Classes);
    QFile table(kTablePath);
    if (std::getenv("MELVORT_WRITE_ORDER_TABLE") != nullptr) {
        ASSERT_TRUE(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
        table.write(actual.toUtf8());
        return;
    }
    ASSERT_TRUE(table.open(QIODevice::ReadOnly)) << kTablePath.toStdString();
    const QString expected = QString::fromUtf8(table.readAll());
    const QStringList expectedLines = expected.split('\n');
    const QStringList actualLines = actual.split('\n');
    for (qsizetype i = 0; i < std::max(expectedLines.size(), actualLines.size()); ++i) {
        const QString want = i < expectedLines.size() ? expectedLines[i] : QString();
        const QString got = i < actualLines.size() ? actualLines[i] : QString();
        ASSERT_EQ(got.toStdString(), want.toStdString())
            << "line " << i + 1 << " of " << kTablePath.toStdString();
    }
}

}  // namespace
}  // namespace melvort::testing
