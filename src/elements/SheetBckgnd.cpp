/*
 * Keeps a sheet's colours and background picture, scales the picture and paints both. A picture
 * setter stores its value, ResizePicture derives the effective size and the pixmap, Repaint
 * requests a paint and UpdateSizeRow brings the property panel into line. Since ResizePicture
 * works from the fields as they stand, the picture settings may arrive in any order.
 * DeclareProperties describes panel rows and file keys together; BuildListing takes the rows from
 * it, AddSectionKeys the keys. The listing and its size row live in the workspace and are shared
 * by the sheets.
 */
#include "SheetBckgnd.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/FileLoad.h"
#include "elements/EditMode.h"
#include "elements/PictureFile.h"
#include "elements/Sheet.h"
#include "elements/Workspace.h"
#include "properties/EntryKinds.h"
#include "properties/PropertyList.h"
#include "properties/QtConvert.h"

namespace melvort {
namespace {

// The context must equal the one in the QT_TRANSLATE_NOOP marks below; otherwise Qt finds no
// translation and returns the German source text.
QString Shown(const char* source) {
    return QCoreApplication::translate("melvort::TSheetBckgnd", source);
}

QSize ScreenSize() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        return screen->size();
    }
    // An empty QSize holds -1 by -1. As a requested size that makes ResizePicture produce no
    // pixmap in the modes that use it.
    return {};
}

// Ties go to the even neighbour.
int32_t RoundToInt(double v) {
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    return static_cast<int32_t>(std::nearbyint(v));
}

}  // namespace

// The words of the picMode key, kept out of translation so that a file does not depend on the
// language. Their order must match the choices of the mode row in DeclareProperties, as both stand
// for the same PicMode value.
const std::vector<std::string>& TSheetBckgnd::PicModeNames() {
    static const std::vector<std::string> names{"stretch", "fixWidth", "fixHeight", "orig"};
    return names;
}

// Runs from the sheet's initializer list, before its content and overlay exist, so nothing here
// may call Repaint.
TSheetBckgnd::TSheetBckgnd(TSheet& sheet) : Sheet(sheet) {
    const QSize screen = ScreenSize();
    ReqWidth = screen.width();
    ReqHeight = screen.height();
}

// The see-through overlay lies above the content, so both are asked to repaint. update() only
// posts the request, and Qt merges several in a row into one paint.
void TSheetBckgnd::Repaint() {
    Sheet.Content()->update();
    if (Sheet.EditPanel() != nullptr) {
        Sheet.EditPanel()->update();
    }
}

void TSheetBckgnd::SetRunColor(TColor color) {
    RunColor = color;
    Repaint();
}

void TSheetBckgnd::SetEditColor(TColor color) {
    EditColor = color;
    Repaint();
    // The colour passed on is the current sheet's, not necessarily this one's: changing a sheet in
    // the background must not recolour the selected tab.
    if (const TSheet* current = WS().CurrentSheet) {
        WS().CallTabColorChanged(current->Background().EditColor);
    }
}

// More than a plain getter: reading the mode also refreshes the size row if the panel shows this
// background. The sheet's accessor for the file key passes through here too.
int32_t TSheetBckgnd::GetPicMode() const {
    UpdateSizeRow();
    return PicMode;
}

// An unchanged or unknown mode is ignored. The picture is resized before the row is updated,
// because the row may show the effective size computed there.
void TSheetBckgnd::SetPicMode(int32_t mode) {
    if (mode == PicMode || mode < Stretch || mode > Orig) {
        return;
    }
    PicMode = mode;
    ResizePicture();
    UpdateSizeRow();
    Repaint();
}

// The width is derived in FixHeight and Orig, requested otherwise. A picture of 800 by 600 in
// FixHeight with a requested height of 900 lists a width of 1200, while ReqWidth keeps its own
// value.
int32_t TSheetBckgnd::GetListWidth() const {
    return PicMode == FixHeight || PicMode == Orig ? EffWidth : ReqWidth;
}

int32_t TSheetBckgnd::GetListHeight() const {
    return PicMode == FixWidth || PicMode == Orig ? EffHeight : ReqHeight;
}

// A width above MaxSize is refused and the old one stays. Zero or a negative width is stored, but
// yields no pixmap in the modes that use it.
void TSheetBckgnd::SetReqWidth(int32_t width) {
    if (width > MaxSize) {
        return;
    }
    ReqWidth = width;
    ResizePicture();
    Repaint();
    UpdateSizeRow();
}

void TSheetBckgnd::SetReqHeight(int32_t height) {
    if (height > MaxSize) {
        return;
    }
    ReqHeight = height;
    ResizePicture();
    Repaint();
    UpdateSizeRow();
}

// The name is kept even if the file cannot be read; then only the colour is painted. Setting the
// same name again reads the file anew.
void TSheetBckgnd::SetPicFile(const std::string& file) {
    PicFile = file;
    LoadPicture();
    ResizePicture();
    Repaint();
    UpdateSizeRow();
}

void TSheetBckgnd::LoadPicture() {
    Picture = LoadPictureFile(PicFile);
}

// Scales from the loaded Picture and not from the last Scaled, so repeated size changes do not add
// up their losses.
void TSheetBckgnd::ResizePicture() {
    if (Picture.isNull()) {
        Scaled = QPixmap();
        return;
    }
    // An image that is not null is at least one pixel high, so the division holds. For 800 by 600,
    // r is about 1.333: FixWidth at 1000 gives a height of 750, FixHeight at 900 a width of 1200.
    const double r = static_cast<double>(Picture.width()) / Picture.height();
    switch (PicMode) {
        case Stretch:
            EffWidth = ReqWidth;
            EffHeight = ReqHeight;
            break;
        case FixWidth:
            EffWidth = ReqWidth;
            EffHeight = RoundToInt(ReqWidth / r);
            break;
        case FixHeight:
            EffWidth = RoundToInt(ReqHeight * r);
            EffHeight = ReqHeight;
            break;
        default:
            EffWidth = Picture.width();
            EffHeight = Picture.height();
            break;
    }
    // Rounding can reach 0 for extreme shapes: a picture of 4000 by 1 in FixWidth at 1000 would be
    // 0.25 high. Paint then shows the colour alone.
    if (EffWidth <= 0 || EffHeight <= 0) {
        Scaled = QPixmap();
        return;
    }
    // The size already carries the proportions where they matter, and Stretch wants them ignored.
    // Scaling here once leaves Paint with a plain copy.
    Scaled = QPixmap::fromImage(
        Picture.scaled(EffWidth, EffHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// Sets the fields directly instead of through the setters, so there is one repaint and no file is
// read.
void TSheetBckgnd::Reset() {
    PicMode = FixWidth;
    PicFile.clear();
    Picture = QImage();
    Scaled = QPixmap();
    RunColor = DefaultRunColor;
    EditColor = DefaultEditColor;
    const QSize screen = ScreenSize();
    ReqWidth = screen.width();
    ReqHeight = screen.height();
    Repaint();
    WS().CallTabColorChanged(EditColor);
}

// The fill must cover all of `client`, since the content widget promises Qt to paint every pixel.
// The picture sits at the top left, cut off but never scaled: of 1000 by 750 on a client of 800 by
// 600, the top left 800 by 600 is drawn.
void TSheetBckgnd::Paint(QPainter& painter, const QRect& client, TColor fill) const {
    painter.fillRect(client, ToQColor(fill));
    if (Scaled.isNull()) {
        return;
    }
    const int w = std::min(Scaled.width(), client.width());
    const int h = std::min(Scaled.height(), client.height());
    painter.drawPixmap(client.topLeft(), Scaled, QRect(0, 0, w, h));
}

void TSheetBckgnd::UpdateSizeRow() const {
    TEEEIntPaar* row = WS().BackgroundSizeRow;
    // The row is shared, so only the background the panel shows may write to it; others, for
    // instance while their settings are read, leave it alone.
    if (row == nullptr || WS().Panel.PanelObject() != this) {
        return;
    }
    switch (PicMode) {
        case Stretch:
            row->SetEditsEnabled(true, true);
            row->ShowValues(ReqWidth, ReqHeight);
            break;
        // A derived measure is shown but locked: here the width can be typed and the height
        // follows from the proportions.
        case FixWidth:
            row->SetEditsEnabled(true, false);
            row->ShowValues(ReqWidth, EffHeight);
            break;
        case FixHeight:
            row->SetEditsEnabled(false, true);
            row->ShowValues(EffWidth, ReqHeight);
            break;
        default:
            row->SetEditsEnabled(false, false);
            row->ShowValues(EffWidth, EffHeight);
            break;
    }
}

void TSheetBckgnd::BuildListing(TPropertyPanel& panel) {
    // The rows are bound to member functions and not to one background; ShowBackgroundListing
    // supplies the object.
    WS().BackgroundListing = new TEEListing(panel);
    TPropertyList list;
    DeclareProperties(list);
    list.AddRows(*WS().BackgroundListing);
}

// Builds the same declaration for its keys alone; the row makers need a listing, and none exists
// here.
void TSheetBckgnd::AddSectionKeys(TFLSet& set) {
    TPropertyList list;
    DeclareProperties(list);
    list.AddKeys(set);
}

// The rows edit the background, the keys are read and written on its sheet, the object of
// the sheet's section; the size row shows the effective size where the key keeps the
// requested one. So each property's row and key have accessors of their own.
void TSheetBckgnd::DeclareProperties(TPropertyList& list) {
    using B = TSheetBckgnd;
    // The row's position follows from the order of the calls, the key's from `place`, so the two
    // are independent: the picture file is the last row, yet its place is 0.
    auto declare = [&list](TPropertyList::RowMaker row, int place, TPropertyList::KeyMaker key) {
        list.Row(std::move(row)).Keys.push_back({place, std::move(key), {}});
    };
    // Gives the plain source texts passed to the list their translation context until the function
    // ends. It needs a name, as an unnamed temporary would end at once.
    const TPropertyList::TContextScope context(list, "melvort::TSheetBckgnd");
    // The rows made here by hand are marked as the list marks its own, so that they follow
    // the language too.
    auto marked = [](TEEEintrag* row, TRowSources sources) {
        // The sources are string literals, so the pointers kept for a later change of language
        // stay valid.
        MarkSourceTexts(*row, "melvort::TSheetBckgnd", sources);
        return row;
    };
    list.Title(QT_TRANSLATE_NOOP("melvort::TSheetBckgnd", "Blatthintergrund"));
    list.Line();
    // The makers are stored in the list and run after this function has returned, so they hold
    // `marked` by value.
    declare(
        [marked](TEEListing& listing) {
            const char* caption = QT_TRANSLATE_NOOP("melvort::TSheetBckgnd", "Ausführen");
            return marked(
                new TEEEFarbe(listing, Shown(caption), Bind<B>(&B::GetRunColor, &B::SetRunColor)),
                {.Texts = {caption}});
        },
        3,
        [](TFLSet& set) -> TFLEintrag& {
            return set.AddColor("bckColor",
                                Bind<TSheet>(&TSheet::GetBckColor, &TSheet::SetBckColor));
        });
    declare(
        [marked](TEEListing& listing) {
            const char* caption = QT_TRANSLATE_NOOP("melvort::TSheetBckgnd", "Bearbeiten");
            return marked(
                new TEEEFarbe(listing, Shown(caption), Bind<B>(&B::GetEditColor, &B::SetEditColor)),
                {.Texts = {caption}});
        },
        3,
        [](TFLSet& set) -> TFLEintrag& {
            return set.AddColor("editColor",
                                Bind<TSheet>(&TSheet::GetEditColor, &TSheet::SetEditColor));
        });
    list.Line();
    declare(
        [marked](TEEListing& listing) {
            const char* caption = QT_TRANSLATE_NOOP("melvort::TSheetBckgnd", "Bildmodus");
            // Same order as PicModeNames; a new mode needs an entry in both.
            const TSourceList modes = {QT_TRANSLATE_NOOP("melvort::TSheetBckgnd", "Strecken"),
                                       QT_TRANSLATE_NOOP("melvort::TSheetBckgnd", "Feste Breite"),
                                       QT_TRANSLATE_NOOP("melvort::TSheetBckgnd", "Feste Höhe"),
                                       QT_TRANSLATE_NOOP("melvort::TSheetBckgnd", "Originalgröße")};
            return marked(new TEEEAuswahlbox(listing, Shown(caption),
                                             row_texts::Shown("melvort::TSheetBckgnd", modes),
                                             Bind<B>(&B::GetPicMode, &B::SetPicMode)),
                          {.Texts = {caption}, .Lists = {modes}});
        },
        1,
        [](TFLSet& set) -> TFLEintrag& {
            return set.AddEnum("picMode", PicModeNames(),
                               Bind<TSheet>(&TSheet::GetPicMode, &TSheet::SetPicMode));
        });
    declare(
        [marked](TEEListing& listing) {
            const char* caption = QT_TRANSLATE_NOOP("melvort::TSheetBckgnd", "Abmaße");
            const char* width = QT_TRANSLATE_NOOP("melvort::TSheetBckgnd", "Breite");
            const char* height = QT_TRANSLATE_NOOP("melvort::TSheetBckgnd", "Höhe");
            // Kept in the workspace for UpdateSizeRow. The row reads the listed size but writes
            // the requested one; locking the derived field keeps the two apart.
            WS().BackgroundSizeRow =
                new TEEEIntPaar(listing, Shown(caption), Shown(width), Shown(height),
                                Bind<B>(&B::GetListWidth, &B::SetReqWidth),
                                Bind<B>(&B::GetListHeight, &B::SetReqHeight));
            return marked(WS().BackgroundSizeRow, {.Texts = {caption, width, height}});
        },
        2,
        [](TFLSet& set) -> TFLEintrag& {
            return set.AddInteger("picWidth",
                                  Bind<TSheet>(&TSheet::GetPicWidth, &TSheet::SetPicWidth));
        });
    // The size row covers two keys, so the height is declared as a key without a row.
    list.Key(2, [](TFLSet& set) -> TFLEintrag& {
        return set.AddInteger("picHeight",
                              Bind<TSheet>(&TSheet::GetPicHeight, &TSheet::SetPicHeight));
    });
    declare(
        [marked](TEEListing& listing) {
            const char* caption = QT_TRANSLATE_NOOP("melvort::TSheetBckgnd", "Bilddatei");
            return marked(
                new TEEEBildDatei(listing, Shown(caption), Bind<B>(&B::GetPicFile, &B::SetPicFile)),
                {.Texts = {caption}});
        },
        0,
        [](TFLSet& set) -> TFLEintrag& {
            // Stores the name as it was set, not the resolved path; LoadPictureFile resolves it
            // against the project's folder at each load.
            return set.AddString("picFile", Bind<TSheet>(&TSheet::GetPicFile, &TSheet::SetPicFile));
        });
    list.Line();
    // The adjacent literals join into one source text, so changing any part makes it a new text
    // for translation.
    list.Description(80, QT_TRANSLATE_NOOP("melvort::TSheetBckgnd",
                                           "Hintergrundfarben und Hintergrundbild.\n"
                                           "Die Einstellungen beziehen sich nur auf das "
                                           "aktuelle Blatt. Weitere Blätter werden getrennt "
                                           "eingestellt."));
    list.Line();
}

}  // namespace melvort
