#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

#include "core/FileObject.h"
#include "core/FontSpec.h"

class QPainter;

namespace melvort {

class TFLSet;
class TPropertyList;
class TPropertyPanel;
class TSheet;

// The background of one sheet: a colour for run mode, one for edit mode and an optional
// picture drawn at the top-left corner. It is the object of the background's property
// listing and the store behind the picture and colour keys of the sheet's section.
class TSheetBckgnd : public TFileObject {
  public:
    static constexpr TColor DefaultRunColor = 0xE9DCD1;
    static constexpr TColor DefaultEditColor = 0xD2EAEC;
    enum TPicMode : int32_t { Stretch = 0, FixWidth = 1, FixHeight = 2, Orig = 3 };
    static constexpr int32_t MaxSize = 9000;

    // Names of the picture modes in the project file.
    static const std::vector<std::string>& PicModeNames();

    explicit TSheetBckgnd(TSheet& sheet);

    QImage Picture;
    // The picture at EffWidth x EffHeight; what is drawn. Null while there is no picture.
    QPixmap Scaled;
    TSheet& Sheet;
    int32_t EffWidth = 0;
    int32_t EffHeight = 0;
    TColor RunColor = DefaultRunColor;
    TColor EditColor = DefaultEditColor;
    std::string PicFile;
    // Requested picture size; the screen size at first.
    int32_t ReqWidth = 0;
    int32_t ReqHeight = 0;
    int32_t PicMode = FixWidth;

    // Accessors. The width and height of the listing show the effective size where the mode
    // fixes it; the file keys use the requested size. Both setters take the requested size.
    TColor GetRunColor() const { return RunColor; }
    void SetRunColor(TColor color);
    TColor GetEditColor() const { return EditColor; }
    void SetEditColor(TColor color);
    // Also brings the size row of the listing up to date.
    int32_t GetPicMode() const;
    void SetPicMode(int32_t mode);
    int32_t GetListWidth() const;
    int32_t GetListHeight() const;
    int32_t GetReqWidth() const { return ReqWidth; }
    int32_t GetReqHeight() const { return ReqHeight; }
    void SetReqWidth(int32_t width);
    void SetReqHeight(int32_t height);
    std::string GetPicFile() const { return PicFile; }
    void SetPicFile(const std::string& file);

    // Loads PicFile, a relative name from the project's folder or else the working directory;
    // a file that cannot be read leaves no picture.
    void LoadPicture();
    // Computes the effective size from the mode and scales the picture to it.
    void ResizePicture();
    // Back to the defaults of a new project; the selected tab takes the edit colour.
    void Reset();

    // Fills `client` with `fill` and draws the picture at its top-left corner, clipped.
    void Paint(QPainter& painter, const QRect& client, TColor fill) const;

    // Enables the edits of the listing's size row and shows the values of the mode, while
    // this background is the one in the panel.
    void UpdateSizeRow() const;

    // Builds the background's property listing (once at start-up) into the workspace.
    static void BuildListing(TPropertyPanel& panel);
    // Adds the background's keys to the section of a sheet, whose object is the sheet.
    static void AddSectionKeys(TFLSet& set);

  private:
    // The background's rows and keys, each property declared once.
    static void DeclareProperties(TPropertyList& list);

    void Repaint();
};

}  // namespace melvort
