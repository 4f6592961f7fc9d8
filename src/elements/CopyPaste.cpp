/*
 * Puts an element's identifier on the system clipboard and, on paste, finds that element among the
 * sheets and clones it. Encode joins the identifier and the run's token, and Decode accepts only
 * data with the same token. The element is cloned as it is when pasted, so changes made after
 * copying are included, and a deleted element gives nothing.
 */
#include "CopyPaste.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>

#include "elements/Element.h"
#include "elements/Sheet.h"
#include "elements/Workspace.h"

namespace melvort {

const QString TCopyPaste::MimeType = QStringLiteral("application/x-melvort-element");
const QString TCopyPaste::FormatName =
    QStringLiteral("application/x-qt-windows-mime;value=\"CF_KXELEMENT\"");

// Drawn on the first call and then kept for the life of the process: four 32-bit words, 16 bytes.
const QByteArray& TCopyPaste::RunToken() {
    static const QByteArray token = [] {
        quint32 words[4];
        QRandomGenerator::system()->fillRange(words);
        return QByteArray(reinterpret_cast<const char*>(words), sizeof words);
    }();
    return token;
}

// Identifier 0x01020304 becomes the bytes 04 03 02 01, then the 16 token bytes, 20 in all.
QByteArray TCopyPaste::Encode(uint32_t id) {
    QByteArray data(4, '\0');
    for (int i = 0; i < 4; ++i) {
        data[i] = static_cast<char>((id >> (8 * i)) & 0xFF);
    }
    return data + RunToken();
}

std::optional<uint32_t> TCopyPaste::Decode(const QByteArray& data) {
    const QByteArray& token = RunToken();
    if (data.size() < 4 + token.size() || data.mid(4, token.size()) != token) {
        return std::nullopt;
    }
    uint32_t id = 0;
    for (int i = 0; i < 4; ++i) {
        // The step through uint8_t matters where char is signed: byte 0x80 would otherwise be
        // sign-extended and set the bits above it.
        id |= static_cast<uint32_t>(static_cast<uint8_t>(data[i])) << (8 * i);
    }
    return id;
}

void TCopyPaste::Copy(const TKXElement& element) {
    auto* mime = new QMimeData;
    const QByteArray data = Encode(element.Id());
    mime->setData(MimeType, data);
    mime->setData(FormatName, data);
    // The clipboard takes ownership of the mime object.
    QGuiApplication::clipboard()->setMimeData(mime);
}

std::optional<uint32_t> TCopyPaste::Paste() const {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (mime == nullptr) {
        return std::nullopt;
    }
    for (const QString& format : {MimeType, FormatName}) {
        if (mime->hasFormat(format)) {
            // The first format present decides; if its data does not decode, the other one is not
            // tried.
            return Decode(mime->data(format));
        }
    }
    return std::nullopt;
}

namespace {

// The element with this identifier on any sheet, sheets in tab order; null if none holds it.
TKXElement* FindElement(uint32_t id) {
    for (TSheet* sheet : WS().SheetList) {
        for (TKXElement* element : sheet->Elements) {
            if (element->Id() == id) {
                return element;
            }
        }
    }
    return nullptr;
}

bool OnAnySheet(const TKXElement& element) {
    for (TSheet* sheet : WS().SheetList) {
        if (sheet->Contains(&element)) {
            return true;
        }
    }
    return false;
}

}  // namespace

TKXElement* PasteElement() {
    std::optional<uint32_t> id = WS().CopyPaste.Paste();
    if (!id) {
        return nullptr;
    }
    TKXElement* source = FindElement(*id);
    if (source == nullptr) {
        return nullptr;
    }
    return source->Clone();
}

void CopyElement(const TKXElement& element) {
    // An element on no sheet could not be found again by PasteElement, so the clipboard keeps its
    // content.
    if (OnAnySheet(element)) {
        WS().CopyPaste.Copy(element);
    }
}

}  // namespace melvort
