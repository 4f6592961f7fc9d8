/*
 * Shows one of several pictures, picked by the input value, inside a frame and under an optional
 * caption. A new value is turned into a slot, and the view mode then decides how large the picture
 * is drawn and whether the widget takes its size from it. Files are read when their name is set,
 * not while painting, so a change of slot needs no file access. Painting stacks a background, the
 * scaled picture and the caption, which are kept as pixmaps and made again when their keys differ.
 * Rows and keys of the numbered files follow the picture count.
 */
#include "Picture.h"

#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "core/FileLoad.h"
#include "elements/EditMode.h"
#include "elements/ElementClass.h"
#include "elements/PictureFile.h"
#include "elements/Workspace.h"
#include "instruments/Caption.h"
#include "instruments/CaptionGroup.h"
#include "instruments/NumberedItems.h"
#include "properties/EntryKinds.h"
#include "properties/PropertyList.h"
#include "properties/QtConvert.h"

namespace melvort {
namespace {

// The "Abmaße" row of the picture's listing: a side the view mode fixes is not edited.
class TPictureSizeRow : public TEEEIntPaar {
  public:
    using TEEEIntPaar::TEEEIntPaar;

    void LoadValue(TFileObject& object) override {
        if (const auto* picture = dynamic_cast<const TKXPicture*>(&object)) {
            // With FixHeight the width follows from the picture, so its edit is switched off;
            // FixWidth does the same to the height, and Orig to both. The base class then fills in
            // the numbers.
            const int32_t mode = picture->GetViewMode();
            SetEditsEnabled(mode != TKXPicture::FixHeight && mode != TKXPicture::Orig,
                            mode != TKXPicture::FixWidth && mode != TKXPicture::Orig);
        }
        TEEEIntPaar::LoadValue(object);
    }
};

int RoundToInt(double v) {
    return static_cast<int>(std::lround(v));
}

// PicFile returns a reference, so the answer for an invalid slot must be an object that outlives
// the call.
const std::string kNoFile;

}  // namespace

// The names stand in the same order as the choices of the "Bildmodus" row in DeclareProperties,
// which edits the same number. A mode added to one list needs the same place in the other.
const std::vector<std::string>& TKXPicture::ViewModeNames() {
    static const std::vector<std::string> names{"fit", "stretch", "fixWidth", "fixHeight", "orig"};
    return names;
}

TKXPicture::TKXPicture() : TKXElement(kNumericInput, QSize(200, 200)) {
    // Frame and background fill every pixel with opaque colours. Saying so lets Qt skip the
    // pictures that lie wholly under it; each would otherwise paint and keep a picture of its
    // size.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FFont = FromQFont(font(), CaptionColor);
    // Calls the base version on purpose: the override would also run UpdateDisplay and
    // RefreshEditComp.
    TKXElement::SetInitValue(1.0);
    InstallResizeHandler();
    PanelResize();
    CreateEditComp();
    InDisplayList = true;
}

void TKXPicture::UpdateDisplay() {
    // Changed stays set, as for every display; selecting the shown picture again costs nothing.
    const int32_t slot = ItemForValue(Value(), FPicQty);
    if (slot == 0) {
        if (HideInRun) {
            return;
        }
        // Remembers that the value is 0, so that further zeros return above without touching the
        // widget. In edit mode the widget stays visible and shows picture 1.
        HideInRun = true;
        if (WS().Edit.EditMode) {
            SelectPicture(1);
        } else {
            setVisible(false);
        }
        return;
    }
    // Selected before the widget is shown again, so it comes back with the new picture and not the
    // one from before the zero.
    SelectPicture(slot);
    if (HideInRun) {
        setVisible(true);
        HideInRun = false;
    }
}

// A slot without a picture may be selected too: the widget then keeps its size, and only the
// background and the caption are painted.
void TKXPicture::SelectPicture(int slot) {
    if (slot == current_) {
        return;
    }
    current_ = slot;
    update();
    AutoSize();
}

void TKXPicture::SetInitValue(double value) {
    TKXElement::SetInitValue(value);
    UpdateDisplay();
    RefreshEditComp();
}

void TKXPicture::UpdateCaption() {
    const TCaptionParts parts{GetDenom(), {}, Source, FShowDenom, false, FShowSource};
    caption_ = Q(NameSourceCaption(parts));
    update();
}

void TKXPicture::SourceChanged() {
    UpdateCaption();
}

void TKXPicture::PanelResize() {
    update();
    // In the modes that fix a side, a new width or height pulls the other one along. The size
    // fields are loaded afterwards, so that they show the final numbers.
    AutoSize();
    UpdateSizeFields();
    RefreshEditComp();
}

TKXElement* TKXPicture::Clone() {
    return CloneByFileSet();
}

QRect TKXPicture::ContainerRect() const {
    // 200 x 200 with a frame of 3 leaves (3, 3) with 194 x 194. A frame that takes up the whole
    // widget gives an empty rect, for which PictureRect returns an empty one as well.
    const int fw = std::max(0, GetFrameWidth());
    return {fw, fw, std::max(0, width() - 2 * fw), std::max(0, height() - 2 * fw)};
}

const QImage& TKXPicture::Image(int slot) const {
    static const QImage none;
    return ValidSlot(slot) ? images_[static_cast<size_t>(slot - 1)] : none;
}

// The rect is relative to the container's top left corner, which paintEvent adds. It may be larger
// than the container, and the clip in paintEvent cuts it there.
QRect TKXPicture::PictureRect(int slot) const {
    const QImage& image = Image(slot);
    const QRect container = ContainerRect();
    if (image.isNull() || container.isEmpty()) {
        return {};
    }
    const int cw = container.width();
    const int ch = container.height();
    const double a = static_cast<double>(image.width()) / image.height();
    switch (FViewMode) {
        case Fit: {
            // Covers the container; what lies beyond it is cut off.
            const double c = static_cast<double>(cw) / ch;
            // A picture of 400 x 200 (a = 2) in a container of 100 x 100 (c = 1) becomes 200 x
            // 100. As it starts at the left edge, its right half is cut off.
            return a <= c ? QRect(0, 0, cw, RoundToInt(cw / a))
                          : QRect(0, 0, RoundToInt(ch * a), ch);
        }
        case Stretch:
            return {0, 0, cw, ch};
        case Orig:
            return {0, 0, image.width(), image.height()};
        default: {
            // As large as fits, keeping the proportions, at the top left.
            const double scale = std::min(static_cast<double>(cw) / image.width(),
                                          static_cast<double>(ch) / image.height());
            // 400 x 200 in 100 x 100 becomes 100 x 50. For 1000 x 4 the scale is 0.1 and the
            // height would round to 0; the lower limit keeps such a picture from vanishing.
            return {0, 0, std::max(1, RoundToInt(image.width() * scale)),
                    std::max(1, RoundToInt(image.height() * scale))};
        }
    }
}

void TKXPicture::AutoSize() {
    const QImage& image = Image(current_);
    // SetWidth and SetHeight below can lead back here through PanelResize; the flag ends such a
    // nested call at once. Without a picture there are no proportions to follow, and the size
    // stays as it is.
    if (autoSizing_ || image.isNull()) {
        return;
    }
    autoSizing_ = true;
    const int fw = GetFrameWidth();
    const double a = static_cast<double>(image.width()) / image.height();
    switch (FViewMode) {
        case FixWidth: {
            const int inner = width() - 2 * fw;
            // The frame does not take part in the proportions: 204 wide with a frame of 2 leaves
            // 200 inside, and a 400 x 200 picture then makes the height 4 + 100 = 104.
            const int h = 2 * fw + RoundToInt(inner / a);
            if (inner > 0 && h != height()) {
                SetHeight(h);
            }
            break;
        }
        case FixHeight: {
            const int inner = height() - 2 * fw;
            const int w = 2 * fw + RoundToInt(a * inner);
            if (inner > 0 && w != width()) {
                SetWidth(w);
            }
            break;
        }
        case Orig:
            // The container is to match the picture, so the frame is added on both sides: 64 x 48
            // with a frame of 2 needs a widget of 68 x 52.
            if (ContainerRect().size() != image.size()) {
                SetWidth(image.width() + 2 * fw);
                SetHeight(image.height() + 2 * fw);
            }
            break;
        default:
            break;
    }
    // Each path after the flag was set has to arrive here. A return from inside the switch would
    // leave it set and stop later size changes.
    autoSizing_ = false;
}

void TKXPicture::UpdateSizeFields() {
    // The listing is reached through the class and not held by the object, so its rows are loaded
    // only while the panel shows this very picture.
    if (Class() == nullptr || Class()->Listing == nullptr ||
        WS().Panel.PanelObject() != static_cast<TFileObject*>(this)) {
        return;
    }
    for (TEEEintrag* row : Class()->Listing->Entries) {
        if (auto* sizeRow = dynamic_cast<TPictureSizeRow*>(row)) {
            // Loading the row also sets again which sides can be edited, which is why SetViewMode
            // comes here even if the size did not change.
            sizeRow->LoadValue(*this);
        }
    }
}

int32_t TKXPicture::GetViewMode() const {
    return FViewMode;
}

void TKXPicture::SetViewMode(int32_t mode) {
    if (mode != FViewMode && mode >= Fit && mode <= Orig) {
        FViewMode = mode;
        update();
        // Resizes first, so that the size fields and the marks are brought up to date with the new
        // size. A mode out of range changes nothing and only reaches the refresh below.
        AutoSize();
        UpdateSizeFields();
        UpdateMarks();
    }
    RefreshEditComp();
}

int32_t TKXPicture::GetPicQty() const {
    return FPicQty;
}

void TKXPicture::SetPicQty(int32_t count) {
    // 0 becomes 1 and 25 becomes 10. Lowering the count does not clear the files and images of the
    // higher slots, so they are there again once it is raised.
    count = ClampItemCount(count);
    if (count != FPicQty) {
        FPicQty = count;
        ApplyNumberedItems();
        // The same value may now select another picture.
        UpdateDisplay();
    }
    RefreshEditComp();
}

// Listing and file set hang on the class, so they cannot be relied on to match this object's
// count. The count's row and key therefore call this through `follow` just before they show or
// write the count.
void TKXPicture::ApplyNumberedItems() {
    if (Class() != nullptr) {
        ShowNumberedRows(Class()->Listing, FPicQty);
        EnableNumberedKeys(Class()->FileSet, "picFile", FPicQty);
    }
}

// The picture file properties share this getter and setter; the slot comes from CurrentIndex().
// Code that knows its slot uses PicFile and SetPicFileOf.
std::string TKXPicture::GetPicFile() const {
    return PicFile(CurrentIndex());
}

void TKXPicture::SetPicFile(const std::string& name) {
    SetPicFileOf(CurrentIndex(), name);
}

const std::string& TKXPicture::PicFile(int slot) const {
    return ValidSlot(slot) ? FFiles[static_cast<size_t>(slot - 1)] : kNoFile;
}

void TKXPicture::SetPicFileOf(int slot, const std::string& name) {
    if (!ValidSlot(slot)) {
        return;
    }
    const auto i = static_cast<size_t>(slot - 1);
    // Slots count from 1, the arrays from 0. The name is stored whether or not the picture can be
    // loaded, so PicFile still returns it for an empty slot.
    FFiles[i] = name;
    // A file that cannot be read leaves the slot empty, without a message.
    images_[i] = LoadPictureFile(name);
    update();
    AutoSize();
    UpdateSizeFields();
    UpdateMarks();
    RefreshEditComp();
}

void TKXPicture::SetShowDenom(bool show) {
    FShowDenom = show;
    UpdateCaption();
    RefreshEditComp();
}

void TKXPicture::SetShowSource(bool show) {
    FShowSource = show;
    UpdateCaption();
    RefreshEditComp();
}

void TKXPicture::SetFont(const TFontSpec& font) {
    FFont = font;
    // Nothing is discarded here: FFont goes into the key of the layers, and UpdateLayers makes
    // them anew at the next paint.
    update();
    RefreshEditComp();
}

void TKXPicture::UpdateLayers() {
    const TFrameCaptionKey key = TFrameCaptionKey::Of(*this, caption_, FFont);
    if (key == layerKey_ && !backLayer_.isNull()) {
        return;
    }
    layerKey_ = key;
    const QRect container = ContainerRect();

    backLayer_ = QPixmap(size() * key.Ratio);
    backLayer_.setDevicePixelRatio(key.Ratio);
    // Filled with the frame colour from edge to edge; the container painted on top leaves just the
    // border. No pixel may stay unpainted, as the widget is declared opaque.
    backLayer_.fill(ToQColor(PenColor()));
    {
        QPainter painter(&backLayer_);
        painter.fillRect(container, ToQColor(ContainerColor));
    }

    // Drops the old caption. The pixmap stays null when there is nothing to write, and paintEvent
    // then skips it.
    captionLayer_ = QPixmap();
    if (!caption_.isEmpty() && !container.isEmpty()) {
        captionLayer_ = QPixmap(size() * key.Ratio);
        captionLayer_.setDevicePixelRatio(key.Ratio);
        // A new pixmap has undefined content, and the picture has to show through around the
        // letters.
        captionLayer_.fill(Qt::transparent);
        QPainter painter(&captionLayer_);
        painter.setClipRect(container);
        painter.setFont(ToQFont(FFont));
        painter.setPen(ToQColor(FFont.Color));
        painter.drawText(container.adjusted(4, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, caption_);
    }
}

const QPixmap& TKXPicture::ScaledPicture(const QRect& target) {
    const QImage& image = Image(current_);
    const qreal ratio = devicePixelRatioF();
    // The image's cacheKey stands for its content, so another slot or a newly loaded file is
    // scaled again even at the same size. Only the last result is kept.
    const TScaledKey key{image.cacheKey(), target.size(), ratio};
    if (key == scaledKey_ && !scaled_.isNull()) {
        return scaled_;
    }
    scaledKey_ = key;
    const QSize pixels = target.size() * ratio;
    // A target of 100 x 50 at a ratio of 2 needs 200 x 100 pixels; an image of just that size is
    // taken without resampling. The proportions are ignored because PictureRect has already
    // settled them.
    scaled_ =
        QPixmap::fromImage(pixels == image.size() ? image
                                                  : image.scaled(pixels, Qt::IgnoreAspectRatio,
                                                                 Qt::SmoothTransformation));
    scaled_.setDevicePixelRatio(ratio);
    return scaled_;
}

void TKXPicture::paintEvent(QPaintEvent*) {
    if (width() <= 0 || height() <= 0) {
        return;
    }
    UpdateLayers();
    QPainter painter(this);
    painter.drawPixmap(0, 0, backLayer_);
    const QRect container = ContainerRect();
    const QRect picture = PictureRect(current_);
    if (!picture.isEmpty()) {
        painter.save();
        // Keeps a picture larger than the container off the frame. The caption layer was clipped
        // when it was made, so the clip is lifted again before it is drawn.
        painter.setClipRect(container);
        painter.drawPixmap(container.topLeft() + picture.topLeft(), ScaledPicture(picture));
        painter.restore();
    }
    if (!captionLayer_.isNull()) {
        painter.drawPixmap(0, 0, captionLayer_);
    }
}

void TKXPicture::DeclareProperties(TPropertyList& list) {
    list.SetTextContext("melvort::TKXPicture");
    using C = TKXPicture;
    list.Title(QT_TRANSLATE_NOOP("melvort::TKXPicture", "Bildanzeige"));
    list.Line();
    TCaptionGroup::DenomAndInput<C>(0, 1).Declare(list);
    list.Line();
    list.Property(Bind<C>(&C::GetViewMode, &C::SetViewMode))
        .Row<TEEEAuswahlbox>(QT_TRANSLATE_NOOP("melvort::TKXPicture", "Bildmodus"),
                             TSourceList{QT_TRANSLATE_NOOP("melvort::TKXPicture", "Einpassen"),
                                         QT_TRANSLATE_NOOP("melvort::TKXPicture", "Strecken"),
                                         QT_TRANSLATE_NOOP("melvort::TKXPicture", "Feste Breite"),
                                         QT_TRANSLATE_NOOP("melvort::TKXPicture", "Feste Höhe"),
                                         QT_TRANSLATE_NOOP("melvort::TKXPicture", "Originalgröße")})
        .Key<TFLEEnum>(2, "viewMode", ViewModeNames());
    list.Line();
    DeclarePosition(list, 3);
    list.Property(WidthAccess(), HeightAccess())
        .Row<TPictureSizeRow>(QT_TRANSLATE_NOOP("melvort::TKXPicture", "Abmaße"),
                              QT_TRANSLATE_NOOP("melvort::TKXPicture", "Breite"),
                              QT_TRANSLATE_NOOP("melvort::TKXPicture", "Höhe"))
        .KeyOfAll<TFLEIntXY>(3, "size");
    list.Line();
    const TFollowItemCount follow = [](TFileObject& object) {
        static_cast<C&>(object).ApplyNumberedItems();
    };
    // Declared ahead of the file keys: writing the count enables the keys of the pictures in use,
    // which has to happen before those keys are reached.
    list.Property(Bind<C>(&C::GetPicQty, &C::SetPicQty))
        .Row<TItemCountRow>(QT_TRANSLATE_NOOP("melvort::TKXPicture", "Anzahl Bilder"), follow)
        .Key<TItemCountKey>(4, "picQty", follow);
    // All ten are declared at once, and later only shown or hidden, enabled or disabled. They
    // start out as for a count of 1, and Index is the number that ShowNumberedRows and
    // EnableNumberedKeys compare.
    for (int i = 1; i <= kMaxNumberedItems; ++i) {
        list.Property(Bind<C>(&C::GetPicFile, &C::SetPicFile))
            .Row<TEEEBildDatei>(
                TNumberedSource{QT_TRANSLATE_NOOP("melvort::TKXPicture", "Bilddatei (=%1)"), i})
            .Key<TFLEString>(5, "picFile" + std::to_string(i))
            .Index(i)
            .OnRow([i](TEEEintrag& row) { row.setHidden(i >= 2); })
            .OnKey([i](TFLEintrag& key) { key.Enabled = i == 1; });
    }
    list.Line();
    list.Property(InitValueAccess())
        .Row<TEEERealFeld>(QT_TRANSLATE_NOOP("melvort::TKXPicture", "Anfangswert"))
        .Key<TFLEReal>(6, "init");
    list.Line();
    list.Property(Bind<C>(&C::GetFont, &C::SetFont))
        .Row<TEEEFont>(QT_TRANSLATE_NOOP("melvort::TKXPicture", "Schriftart"))
        .Key<TFLEFont>(7, "font");
    // Only the frame is offered, with no background: UpdateLayers fills the container with the
    // fixed ContainerColor.
    DeclareFrame(list, 8);
    list.Line();
    // The text names the limit of 10 pictures literally, so it has to change together with
    // kMaxNumberedItems.
    list.Description(220, QT_TRANSLATE_NOOP(
                              "melvort::TKXPicture",
                              "Bildanzeige für die Formate PNG, BMP und JPG. Es können bis zu 10 "
                              "Bilder hinterlegt werden. Jedem Bild ist ein Index zugeordnet über "
                              "welchen es über den Eingang angewählt werden kann. Ein Eingangswert "
                              "von 0 blendet das Instrument aus, ein Wert von 1 zeigt Bild 1 usw.. "
                              "Zwischenwerte werden aufgerundet.\n"
                              "Das Instrument ist genauso zur statischen Anzeige eines Bildes "
                              "geeignet. Der Eingang bleibt in diesem Fall frei."));
    list.Line();
}

}  // namespace melvort
