#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace melvort {

class TKXElement;

// Copy and paste of elements through the system clipboard. The clipboard carries only the
// identifier of the copied element (4 bytes, little-endian) followed by a token drawn at
// random when the program starts; pasting clones that element if it still exists. Identifiers
// are counted anew in every run, so data whose token is not this run's names no element here:
// copying works within one program run only.
class TCopyPaste {
  public:
    // The clipboard format: our own MIME type, and the same data under the name the
    // platform registers as "CF_KXELEMENT".
    static const QString MimeType;
    static const QString FormatName;

    // Puts the element's identifier on the clipboard; its previous content is gone.
    void Copy(const TKXElement& element);
    // The identifier on the clipboard, if it holds our format from this run.
    std::optional<uint32_t> Paste() const;

    // The 4 bytes of an identifier and this run's token, and back: nothing for data that is
    // shorter or carries another token (bytes after the token are ignored).
    static QByteArray Encode(uint32_t id);
    static std::optional<uint32_t> Decode(const QByteArray& data);
    // The token of this program run.
    static const QByteArray& RunToken();
};

// Looks the identifier on the clipboard up in the element lists of all sheets and clones the
// element found onto the current sheet at 0, 0. Returns the clone, or null when nothing was
// pasted.
TKXElement* PasteElement();
// Copies `element` if it lies on any sheet.
void CopyElement(const TKXElement& element);

}  // namespace melvort
