#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/FileObject.h"
#include "core/FontSpec.h"

class QCheckBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace melvort {

class TEEListing;
class TEEEintrag;
class TEEEdit;

class TFormWatcher;

// The property panel beside the sheet in edit mode. Every element class builds one listing of
// rows at start-up; the panel binds that listing to whichever object is selected, and the rows
// call the class's accessors on that object. The main window owns the one panel of the
// program (test fixtures make their own); listings know it from when they are made, elements
// reach it through their workspace. User-interface thread only.
class TPropertyPanel : public QObject {
    Q_OBJECT
  public:
    TPropertyPanel();
    // Deletes the listings still alive and the stand-in form.
    ~TPropertyPanel() override;
    TPropertyPanel(const TPropertyPanel&) = delete;
    TPropertyPanel& operator=(const TPropertyPanel&) = delete;

    // Run once at start-up before any listing is built: remembers the main window's property
    // panel and the property form inside it (listings put their boxes on the form), forgets
    // all listings and hides the panel.
    void EEInit(QWidget* panelProperties, QWidget* propertyForm);

    // Shows the panel with `listing` bound to `object`. Without a listing the panel stays
    // visible and empty and a message is shown.
    void ShowListing(TEEListing* listing, TFileObject* object);

    // Hides the panel; a field still being edited applies its value first.
    void HidePanel();

    // Every row of the shown listing loads its value again, if the panel is visible.
    void ReloadValues();

    // Stacks the visible rows of the shown listing without gaps.
    void ArrangeEntries();

    TFileObject* PanelObject() const { return object_; }
    TEEListing* ShownListing() const { return shown_; }
    bool IsPanelVisible() const { return panelVisible_; }
    QWidget* PanelProperties() const { return panel_; }
    // The form the listings are placed on; a hidden stand-in while EEInit gave none.
    QWidget* PropertyForm();

    // The project directory (empty while none is known) and the conversion of a chosen file
    // name into a project-relative one; set by the project-file handling.
    void SetProjectDirHooks(std::function<QString()> projectDir,
                            std::function<QString(const QString&)> toRelative);
    QString ProjectDir() const;
    QString ToRelative(const QString& fileName) const;

    // Where file dialogs start while no project directory is known: the working directory
    // when EEInit ran.
    QString StartupDir();

    // Shows a message to the user; replaceable so that tests need no modal box.
    std::function<void(const QString&)> ShowMessage;

    // Run after the user changed a value through the panel: a field applied, a box ticked, a
    // choice made, a dialog accepted.
    void NotifyValueApplied() { emit ValueApplied(); }

    // Deletes all listings and forgets the panel, the form, the project directory and the
    // message function, and resets the entry dialogs. For tests between fixtures and for
    // shutting down.
    void Reset();

  signals:
    // The user changed a value through the panel; the edit history takes its step there.
    void ValueApplied();

  private:
    friend class TEEListing;
    friend class TFormWatcher;

    void ShowDefaultMessage(const QString& text) const;
    void DeleteListings();
    void DeleteOwnForm();
    void SetPanelVisible(bool visible);
    void FinishPendingEdit();
    void FitBoxesToForm();

    QPointer<QWidget> panel_;
    QPointer<QWidget> form_;
    QPointer<TFormWatcher> watcher_;
    QPointer<QWidget> ownForm_;  // stand-in form while EEInit has not given one
    bool panelVisible_ = false;
    TFileObject* object_ = nullptr;
    TEEListing* shown_ = nullptr;
    std::vector<TEEListing*> listings_;
    std::function<QString()> projectDir_;
    std::function<QString(const QString&)> toRelative_;
    QString startupDir_;
};

// One class's listing of rows. The listing belongs to the property form and dies with it
// (or with Reset); its box holds the rows.
class TEEListing : public QObject {
  public:
    // Creates the box on the panel's property form (hidden) and makes this the panel's shown
    // listing. Rows are made in it by passing it to their constructors.
    explicit TEEListing(TPropertyPanel& panel);
    ~TEEListing() override;

    std::vector<TEEEintrag*> Entries;
    QScrollArea* Box = nullptr;

    // The widget inside the box that the rows are placed on.
    QWidget* Content() const { return content_; }

    // Makes the box's scroll range cover the rows that are not hidden.
    void UpdateExtent();

    // Top of the next row made in this listing.
    int NextTop() const { return nextTop_; }

    // The panel that shows this listing.
    TPropertyPanel& Panel() const { return *panel_; }

  private:
    friend class TEEEintrag;

    TPropertyPanel* panel_;
    QWidget* content_ = nullptr;
    int nextTop_ = 0;
    QPointer<QScrollArea> boxGuard_;
};

// A row of a listing: 380 x 40 at the next free top position of the listing it is made in.
// Takes its parent's colour unless given one.
class TEEEintrag : public QWidget {
  public:
    explicit TEEEintrag(TEEListing& listing);

    // Number published through CurrentIndex before the accessors of numbered kinds run.
    int Index = 0;

    // The panel of the listing this row is in.
    TPropertyPanel& Panel() const { return listing_->Panel(); }

    // Shows the object's current value(s). Base: nothing.
    virtual void LoadValue(TFileObject& object);
    // Reads the controls and calls the setter(s) on the panel object. Base: nothing.
    virtual void ApplyValue();

    // Gives the row a background colour of its own.
    void SetColor(TColor color);

    // Widens the row's labels and check boxes to show their whole text in the font in use;
    // the sizes the layout gave them stay their least.
    void FitTextWidths();

    // Shows a note under the row's controls (why an input does not compile): the row grows to
    // hold it and the rows below move down with it. An empty text takes the note away and
    // gives the row its height back.
    void SetNote(const QString& text);
    // The label of the note; null until a note was first shown.
    QLabel* NoteLabel() const { return noteLabel_; }

    static constexpr int kWidth = 380;
    static constexpr int kHeight = 40;

  protected:
    // Sets the row's source texts anew in the language installed now and widens its labels to
    // the new words.
    void changeEvent(QEvent* event) override;

    // Creates a label on the row, clipped to its rectangle.
    QLabel* MakeLabel(const QString& text, const QRect& rect, bool bold = false);
    TEEEdit* MakeEdit(const QRect& rect);
    QCheckBox* MakeCheckBox(const QString& text, const QRect& rect);
    QToolButton* MakeArrowButton(const QRect& rect);

    // Changes the row's height; while it is the listing's last row, the listing's next top
    // keeps in step.
    void SetRowHeight(int height);

    // The object the panel edits, or null when none is bound.
    TFileObject* Target() const { return Panel().PanelObject(); }

  private:
    // Moves the rows below this one by `delta` pixels.
    void ShiftRowsBelow(int delta);

    TEEListing* listing_ = nullptr;
    QLabel* noteLabel_ = nullptr;
    int plainHeight_ = 0;  // the row's height without a note
};

}  // namespace melvort
