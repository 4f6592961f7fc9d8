// Pictures named relative to the project file are found when the project is opened from
// another working directory.
#include <QDir>
#include <QFile>
#include <QImage>

#include "MainFormFixture.h"
#include "elements/SheetBckgnd.h"
#include "instruments/Picture.h"

namespace melvort {
namespace {

using testing::MainFormTest;

// Restores the working directory, which belongs to the whole process and would otherwise stay
// changed for later tests. `startDir_` is set when the fixture is constructed, before a test body
// can change directory.
class ProjectPicturesTest : public MainFormTest {
  protected:
    void TearDown() override {
        QDir::setCurrent(startDir_);
        MainFormTest::TearDown();
    }

    // Saves into the project's folder. PNG is lossless, so the tests can compare pixel colours
    // exactly.
    void MakePicture(const QString& name, const QColor& color) {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(Path(name)));
    }

    QString startDir_ = QDir::currentPath();
};

TEST_F(ProjectPicturesTest, OpeningFromAnotherWorkingDirectoryShowsThePictures) {
    MakePicture("lampe.png", Qt::red);
    MakePicture("hintergrund.png", Qt::blue);
    QFile project(Path("anlage.melv"));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.write(
        "KXGENERAL\r\nKXSHEET\r\nname \"Anlage\"\r\npicFile \"hintergrund.png\"\r\n"
        "KXPICTURE\r\nviewMode stretch\r\npicQty 1\r\npicFile1 \"lampe.png\"\r\n");
    project.close();

    // A new, empty folder: a picture name looked up against the working directory finds nothing
    // here, so both pictures can only load by way of the project's folder.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    form->Files().OpenFile(project.fileName());
    ASSERT_TRUE(messages.isEmpty());

    ASSERT_EQ(Sheet(0).Elements.size(), 1u);
    auto* picture = dynamic_cast<TKXPicture*>(Sheet(0).Elements[0]);
    ASSERT_NE(picture, nullptr);
    ASSERT_FALSE(picture->Image(1).isNull());
    EXPECT_EQ(picture->Image(1).pixelColor(0, 0), QColor(Qt::red));
    // The name stays relative as written in the file, even though the picture was loaded from
    // another folder.
    EXPECT_EQ(picture->PicFile(1), "lampe.png");
    ASSERT_FALSE(Sheet(0).Background().Picture.isNull());
    EXPECT_EQ(Sheet(0).Background().Picture.pixelColor(0, 0), QColor(Qt::blue));
}

}  // namespace
}  // namespace melvort
