// Copy and paste through the clipboard: identifiers, lookup over all sheets, clones.
#include <QMimeData>

#include "ElementsFixture.h"

namespace melvort::testing {
namespace {

using CopyPaste = ElementsTest;

// An element identifier as 4 little-endian bytes.
QByteArray IdentifierBytes(uint32_t id) {
    QByteArray data(4, '\0');
    for (int i = 0; i < 4; ++i) {
        // Shifting makes the byte order independent of the host: 0x04030201 gives 01 02 03 04.
        data[i] = static_cast<char>((id >> (8 * i)) & 0xFF);
    }
    return data;
}

TEST(CopyPasteData, IdentifierTravelsWithTheRunToken) {
    const QByteArray token = TCopyPaste::RunToken();
    // Eight bytes or more make sure that index 5 of the encoded data, altered below, lies inside
    // the token.
    ASSERT_GE(token.size(), 8);
    const QByteArray data = TCopyPaste::Encode(0x04030201u);
    EXPECT_EQ(data, QByteArray("\x01\x02\x03\x04", 4) + token);
    EXPECT_EQ(TCopyPaste::Decode(data), 0x04030201u);
    EXPECT_EQ(TCopyPaste::Decode(data + "x"), 0x04030201u);  // bytes after it are ignored
    QByteArray otherRun = data;
    // The identifier fills bytes 0 to 3, so this flips one bit in the second byte of the token and
    // leaves the identifier intact.
    otherRun[5] = static_cast<char>(otherRun[5] ^ 1);
    // In order: too short for an identifier, identifier without a token, token one byte short,
    // token of another run.
    const QByteArray refused[] = {QByteArray("\x01\x02\x03", 3), data.left(4),
                                  data.left(data.size() - 1), otherRun};
    for (const QByteArray& bytes : refused) {
        EXPECT_EQ(TCopyPaste::Decode(bytes), std::nullopt) << bytes.toHex().toStdString();
    }
    EXPECT_TRUE(TCopyPaste::FormatName.contains("CF_KXELEMENT"));
}

TEST_F(CopyPaste, PasteClonesOntoTheCurrentSheetAtTheOrigin) {
    TKXNumericDisp* original = AddDisplay(70, 80);
    original->SetWidth(150);
    original->SetDenom("Strom");
    original->SetUnit("A");
    original->SetShowUnit(true);
    original->SetDecimal(1);
    original->SetFrameColor(0x112233);
    original->SetValue(5.5);
    CopyElement(*original);

    TSheet* second = AddSheet();
    // AddSheet alone does not decide where the paste goes. With sheet 1 current, the original must
    // be found on sheet 0 and the clone put on sheet 1.
    SheetChange(1);
    TKXElement* pasted = PasteElement();
    ASSERT_NE(pasted, nullptr);
    ASSERT_EQ(second->Elements, std::vector<TKXElement*>{pasted});
    EXPECT_EQ(First->Elements.size(), 1u);
    auto* clone = static_cast<TKXNumericDisp*>(pasted);
    EXPECT_EQ(clone->pos(), QPoint(0, 0));
    EXPECT_EQ(clone->size(), QSize(150, 50));
    EXPECT_EQ(clone->GetDenom(), "Strom");
    EXPECT_EQ(clone->GetDecimal(), 1);
    EXPECT_EQ(clone->GetFrameColor(), 0x112233u);
    EXPECT_NE(clone->Id(), original->Id());
    // Received values are not copied.
    EXPECT_EQ(clone->ValueText(), "0A");
    // The clone has an image of its own on the overlay of the sheet it was pasted on, and pasting
    // marks nothing.
    EXPECT_EQ(clone->EditComp()->parentWidget(), second->EditPanel());
    EXPECT_EQ(clone->EditComp()->geometry(), clone->geometry());
    EXPECT_EQ(Ws->Edit.MarkCount(), 0);
}

TEST_F(CopyPaste, PastingTwiceGivesTwoClones) {
    TKXNumericDisp* original = AddDisplay(70, 80);
    CopyElement(*original);
    EXPECT_NE(PasteElement(), nullptr);
    // The first paste leaves the clipboard as it was. There is no offset between clones, so both
    // lie on the origin, one over the other.
    EXPECT_NE(PasteElement(), nullptr);
    ASSERT_EQ(Elements().size(), 3u);
    EXPECT_EQ(Elements()[1]->pos(), QPoint(0, 0));
    EXPECT_EQ(Elements()[2]->pos(), QPoint(0, 0));
}

TEST_F(CopyPaste, NothingIsPastedWithoutALivingElement) {
    struct Case {
        const char* name;
        std::function<void()> fill;
    };
    // This element lives through all cases, so the loop can check that a refused paste neither
    // adds nor removes anything.
    TKXNumericDisp* keep = AddDisplay();
    const Case cases[] = {
        {"deleted element",
         [this] {
             // The copy is still on the clipboard when its element is deleted, so the lookup has
             // to come back empty.
             TKXNumericDisp* gone = AddDisplay();
             CopyElement(*gone);
             delete gone;
         }},
        {"foreign text", [] { QApplication::clipboard()->setText("#5F1;"); }},
        {"short data",
         [] {
             auto* mime = new QMimeData;
             mime->setData(TCopyPaste::MimeType, QByteArray("\x01\x00", 2));
             // The clipboard takes ownership of the QMimeData, which is why it is not deleted
             // here.
             QApplication::clipboard()->setMimeData(mime);
         }},
        {"unknown identifier",
         [] {
             auto* mime = new QMimeData;
             // The token is the right one here, so only the search through the sheets can refuse
             // this number.
             mime->setData(TCopyPaste::MimeType, TCopyPaste::Encode(0xFFFFFFF0u));
             QApplication::clipboard()->setMimeData(mime);
         }},
        // Another program run counts its elements from 1 as well: the same number there
        // names another element.
        {"identifier of another run",
         [keep] {
             QByteArray data = IdentifierBytes(keep->Id());
             // The identifier belongs to a living element. Only the bytes in the place of the
             // token can cause the refusal.
             data.append(QByteArray(16, '\x5A'));
             auto* mime = new QMimeData;
             mime->setData(TCopyPaste::MimeType, data);
             QApplication::clipboard()->setMimeData(mime);
         }},
        {"identifier alone",
         [keep] {
             auto* mime = new QMimeData;
             mime->setData(TCopyPaste::MimeType, IdentifierBytes(keep->Id()));
             QApplication::clipboard()->setMimeData(mime);
         }},
        {"copied, then text",
         [keep] {
             CopyElement(*keep);
             // setText replaces the whole clipboard content, including the element copied just
             // before.
             QApplication::clipboard()->setText("Text");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.fill();
        EXPECT_EQ(PasteElement(), nullptr);
        EXPECT_EQ(Elements(), std::vector<TKXElement*>{keep});
    }
}

TEST_F(CopyPaste, ElementMenuCopiesOnlyFromTheCurrentSheet) {
    TKXNumericDisp* d = AddDisplay();
    AddSheet();
    SheetChange(1);
    // Set by hand in place of a right click. The image lies on sheet 0 while sheet 1 is current,
    // so nothing may be copied.
    Ws->Edit.PopupImage = d->EditComp();
    MenuCopy();
    EXPECT_FALSE(ClipboardHoldsElement());
    SheetChange(0);
    // Setting it again keeps this check independent of what SheetChange does with PopupImage.
    Ws->Edit.PopupImage = d->EditComp();
    MenuCopy();
    EXPECT_TRUE(ClipboardHoldsElement());
}

}  // namespace
}  // namespace melvort::testing
