#include "SheetBckgnd.h"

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

QSize ScreenSize() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        return screen->size();
    }
    return {};
}

// Ties go to the even neighbour.
int32_t RoundToInt(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}

}  // namespace

const std::vector<std::string>& TSheetBckgnd::PicModeNames() {
    static const std::vector<std::string> names{"stretch", "fixWidth", "fixHeight", "orig"};
    return names;
}

TSheetBckgnd::TSheetBckgnd(TSheet& sheet) : Sheet(sheet) {
    const QSize screen = ScreenSize();
    ReqWidth = screen.width();
    ReqHeight = screen.height();
}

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
    if (const TSheet* current = WS().CurrentSheet) {
        WS().CallTabColorChanged(current->Background().EditColor);
    }
}

int32_t TSheetBckgnd::GetPicMode() const {
    UpdateSizeRow();
    return PicMode;
}

void TSheetBckgnd::SetPicMode(int32_t mode) {
    if (mode == PicMode || mode < Stretch || mode > Orig) {
        return;
    }
    PicMode = mode;
    ResizePicture();
    UpdateSizeRow();
    Repaint();
}

int32_t TSheetBckgnd::GetListWidth() const {
    return PicMode == FixHeight || PicMode == Orig ? EffWidth : ReqWidth;
}

int32_t TSheetBckgnd::GetListHeight() const {
    return PicMode == FixWidth || PicMode == Orig ? EffHeight : ReqHeight;
}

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

void TSheetBckgnd::ResizePicture() {
    if (Picture.isNull()) {
        Scaled = QPixmap();
        return;
    }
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
    if (EffWidth <= 0 || EffHeight <= 0) {
        Scaled = QPixmap();
        return;
    }
    Scaled = QPixmap::fromImage(
        Picture.scaled(EffWidth, EffHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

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
    if (row == nullptr || TPropertyEditor::PanelObject() != this) {
        return;
    }
    switch (PicMode) {
        case Stretch:
            row->SetEditsEnabled(true, true);
            row->ShowValues(ReqWidth, ReqHeight);
            break;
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

void TSheetBckgnd::BuildListing() {
    WS().BackgroundListing = new TEEListing();
    TPropertyList list;
    DeclareProperties(list);
    list.AddRows(*WS().BackgroundListing);
}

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
    auto declare = [&list](TPropertyList::RowMaker row, int place, TPropertyList::KeyMaker key) {
        list.Row(std::move(row)).Keys.push_back({place, std::move(key), {}});
    };
    list.Title(QStringLiteral("Blatthintergrund"));
    list.Line();
    declare(
        [](TEEListing& listing) {
            return new TEEEFarbe(listing, QStringLiteral("Ausführen"),
                                 Bind<B>(&B::GetRunColor, &B::SetRunColor));
        },
        3,
        [](TFLSet& set) -> TFLEintrag& {
            return set.AddColor("bckColor",
                                Bind<TSheet>(&TSheet::GetBckColor, &TSheet::SetBckColor));
        });
    declare(
        [](TEEListing& listing) {
            return new TEEEFarbe(listing, QStringLiteral("Bearbeiten"),
                                 Bind<B>(&B::GetEditColor, &B::SetEditColor));
        },
        3,
        [](TFLSet& set) -> TFLEintrag& {
            return set.AddColor("editColor",
                                Bind<TSheet>(&TSheet::GetEditColor, &TSheet::SetEditColor));
        });
    list.Line();
    declare(
        [](TEEListing& listing) {
            return new TEEEAuswahlbox(
                listing, QStringLiteral("Bildmodus"),
                {QStringLiteral("Strecken"), QStringLiteral("Feste Breite"),
                 QStringLiteral("Feste Höhe"), QStringLiteral("Originalgröße")},
                Bind<B>(&B::GetPicMode, &B::SetPicMode));
        },
        1,
        [](TFLSet& set) -> TFLEintrag& {
            return set.AddEnum("picMode", PicModeNames(),
                               Bind<TSheet>(&TSheet::GetPicMode, &TSheet::SetPicMode));
        });
    declare(
        [](TEEListing& listing) {
            WS().BackgroundSizeRow =
                new TEEEIntPaar(listing, QStringLiteral("Abmaße"), QStringLiteral("Breite"),
                                QStringLiteral("Höhe"), Bind<B>(&B::GetListWidth, &B::SetReqWidth),
                                Bind<B>(&B::GetListHeight, &B::SetReqHeight));
            return WS().BackgroundSizeRow;
        },
        2,
        [](TFLSet& set) -> TFLEintrag& {
            return set.AddInteger("picWidth",
                                  Bind<TSheet>(&TSheet::GetPicWidth, &TSheet::SetPicWidth));
        });
    list.Key(2, [](TFLSet& set) -> TFLEintrag& {
        return set.AddInteger("picHeight",
                              Bind<TSheet>(&TSheet::GetPicHeight, &TSheet::SetPicHeight));
    });
    declare(
        [](TEEListing& listing) {
            return new TEEEBildDatei(listing, QStringLiteral("Bilddatei"),
                                     Bind<B>(&B::GetPicFile, &B::SetPicFile));
        },
        0,
        [](TFLSet& set) -> TFLEintrag& {
            return set.AddString("picFile", Bind<TSheet>(&TSheet::GetPicFile, &TSheet::SetPicFile));
        });
    list.Line();
    list.Description(80, QStringLiteral("Hintergrundfarben und Hintergrundbild.\r"
                                        "Die Einstellungen beziehen sich nur auf das "
                                        "aktuelle Blatt. Weitere Blätter werden getrennt "
                                        "eingestellt."));
    list.Line();
}

}  // namespace melvort
