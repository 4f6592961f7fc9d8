// One declaration list builds both the listing and the section: rows in declaration order,
// keys in the order of their places, and the options of a declaration on its row and keys.
#include <QLabel>

#include "PanelFixture.h"
#include "core/FileLoad.h"
#include "properties/PropertyList.h"

namespace melvort::test {
namespace {

// Checks that a single TPropertyList can build both the rows of a listing and the keys of a
// section from the same accessors. DeclareFake fills the list, AddRows then creates the rows in
// declaration order, and AddKeys creates the keys sorted by their place numbers. Loading a text
// line through a key therefore reaches the same fields of TFake that the rows edit.
TAccessor<std::string> NameAccess() {
    return Bind<TFake>([](TFake& f) { return f.Name; },
                       [](TFake& f, const std::string& v) { f.Name = v; });
}
TAccessor<bool> ShowUnitAccess() {
    return Bind<TFake>([](TFake& f) { return f.ShowUnit; },
                       [](TFake& f, bool v) { f.ShowUnit = v; });
}
// Writes through the object's setter, whereas YAccess assigns the field directly; the list must
// accept both forms.
TAccessor<int32_t> XAccess() {
    return Bind<TFake>([](TFake& f) { return f.X; }, &TFake::SetX);
}
TAccessor<int32_t> YAccess() {
    return Bind<TFake>([](TFake& f) { return f.Y; }, [](TFake& f, int32_t v) { f.Y = v; });
}

// A list whose section order differs from its listing order, with a two-key row between.
void DeclareFake(TPropertyList& list) {
    list.Title(QStringLiteral("Testobjekt"));
    // Two accessors share one row but get separate keys: Key uses the first accessor, KeyOf<1> the
    // second. Their places 0 and 2 leave room for the position key between them.
    list.Property(Bind<TFake>([](TFake& f) { return f.Unit; },
                              [](TFake& f, const std::string& v) { f.Unit = v; }),
                  ShowUnitAccess())
        .Row<TEEEZeichenUAuswahl>(QStringLiteral("Einheit"), QStringLiteral("Zeigen"))
        .Key<TFLEString>(0, "unit")
        .KeyOf<1, TFLEBool>(2, "showUnit");
    // Here a single key covers both accessors, so X and Y are read from one line of the section.
    list.Property(XAccess(), YAccess())
        .Row<TEEEIntPaar>(QStringLiteral("Position"), QStringLiteral("X ="), QStringLiteral("Y ="))
        .KeyOfAll<TFLEIntXY>(1, "position");
    list.Line();
    list.Property(NameAccess())
        .Row<TEEEZeichenfeld>(QStringLiteral("Name"))
        .Key<TFLEString>(0, "denom");
    list.Description(60, QStringLiteral("Hilfe"));
}

QStringList RowTitles(const TEEListing& listing) {
    QStringList titles;
    for (const TEEEintrag* row : listing.Entries) {
        // The first label found in a row is its title. Rows without any label, the line and the
        // description, are listed as "-" so that their places still count.
        const auto* label = row->findChild<QLabel*>();
        titles << (label != nullptr ? label->text() : QStringLiteral("-"));
    }
    return titles;
}

std::vector<std::string> KeyNames(const TFLSet& set) {
    std::vector<std::string> names;
    for (const auto& key : set.Entries()) {
        names.push_back(key->Name);
    }
    return names;
}

class PropertyListTest : public ::testing::Test {
  protected:
    // Each test starts and ends with an empty panel, which also clears away the listings that the
    // tests create with new.
    void SetUp() override { Editor.Reset(); }
    void TearDown() override { Editor.Reset(); }

    TPropertyPanel Editor;

    // The factory returns null because these tests load keys into a TFake of their own and never
    // let the set create an object.
    TFLSet Set{"KFAKE", [] { return nullptr; }};
};

TEST_F(PropertyListTest, RowsInDeclarationOrderAndKeysInPlaceOrder) {
    TPropertyList list;
    DeclareFake(list);
    auto* listing = new TEEListing(Editor);
    list.AddRows(*listing);
    list.AddKeys(Set);
    EXPECT_EQ(RowTitles(*listing),
              (QStringList{"Testobjekt", "Einheit", "Position", "-", "Name", "-"}));
    // Same place: declaration order ("unit" before "denom"); then the places rising.
    EXPECT_EQ(KeyNames(Set), (std::vector<std::string>{"unit", "denom", "position", "showUnit"}));
}

TEST_F(PropertyListTest, KeysCallTheAccessorsTheRowsCall) {
    TPropertyList list;
    DeclareFake(list);
    // The rows are built too, although only the keys are used, to show that one list can serve
    // both.
    list.AddRows(*new TEEListing(Editor));
    list.AddKeys(Set);
    TFake fake;
    // The text passed to a key is the whole line, its name included.
    Set.Find("position")->Load(fake, "position x=7 y=8");
    Set.Find("showUnit")->Load(fake, "showUnit true");
    EXPECT_EQ(fake.X, 7);
    EXPECT_EQ(fake.Y, 8);
    EXPECT_TRUE(fake.ShowUnit);
}

// The index is given after the row and the key were declared and must still reach both. OnKey and
// OnRow run on the finished objects, and the form with a type gives access to members of that key
// class, such as AbsentValue.
TEST_F(PropertyListTest, IndexAndSetupsReachRowAndKeys) {
    TPropertyList list;
    list.Property(NameAccess())
        .Row<TEEEZeichenfeld>(QStringLiteral("Text 2"))
        .Key<TFLEString>(0, "text2")
        .OnKey([](TFLEintrag& key) { key.Enabled = false; })
        .Index(2)
        .OnRow([](TEEEintrag& row) { row.setHidden(true); });
    list.Property(ShowUnitAccess()).Key<TFLEBool>(0, "showUnit").OnKey<TFLEBool>([](TFLEBool& key) {
        key.AbsentValue = true;
    });
    auto* listing = new TEEListing(Editor);
    list.AddRows(*listing);
    list.AddKeys(Set);
    ASSERT_EQ(listing->Entries.size(), 1u);  // a key without a row adds no row
    EXPECT_EQ(listing->Entries[0]->Index, 2);
    EXPECT_TRUE(listing->Entries[0]->isHidden());
    ASSERT_EQ(Set.Entries().size(), 2u);
    EXPECT_EQ(Set.Entries()[0]->Index, 2);
    EXPECT_FALSE(Set.Entries()[0]->Enabled);
    TFake fake;
    // Stands for a section in which the key does not occur: the value set in OnKey is written to
    // the object through the accessor.
    Set.Entries()[1]->ApplyAbsentValue(fake);
    EXPECT_TRUE(fake.ShowUnit);
}

}  // namespace
}  // namespace melvort::test
