// The calculation report as a user makes it from the main window: a photo opened, a surface drawn in the
// rectified drawing, the report written with every part ticked. The page carries its date in French words
// (the same on every machine), and its measurement list holds what the user drew, never the program's own
// layers (the calibration frame, the photo), which the report shows in its pictures.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "main_window_for_test.h"
#include "cadlink/cad.h"
#include "cadlink_fixture.h"
#include "rectify/frame_elements.h"
#include "rectify/zorv.h"
#include "ui/date_texte.h"
#include "ui/divers.h"
#include "ui/file_dialogs.h"
#include "ui/frame.h"
#include "ui/html_report.h"
#include "ui/main_window.h"
#include "ui/startup.h"
#include "base/tools.h"

namespace report_run_test {

using namespace vzapi;

TEST(DateEnLettres, EveryMonthInFrenchWithTheFirstAsAnOrdinal) {
    const std::pair<QDate, const char*> cases[] = {
        {QDate(2026, 12, 15), "15 décembre 2026"}, {QDate(2027, 1, 1), "1er janvier 2027"},
        {QDate(2024, 2, 29), "29 février 2024"},   {QDate(2025, 3, 2), "2 mars 2025"},
        {QDate(2025, 4, 30), "30 avril 2025"},     {QDate(2025, 5, 8), "8 mai 2025"},
        {QDate(2025, 6, 21), "21 juin 2025"},      {QDate(2025, 7, 14), "14 juillet 2025"},
        {QDate(2025, 8, 15), "15 août 2025"},      {QDate(2025, 9, 10), "10 septembre 2025"},
        {QDate(2025, 10, 31), "31 octobre 2025"},  {QDate(2025, 11, 11), "11 novembre 2025"},
    };
    for (const auto& [date, text] : cases)
        EXPECT_EQ(DateEnLettres(date), QString::fromUtf8(text));
    EXPECT_TRUE(DateEnLettres(QDate()).isEmpty());
    // The language the program runs in changes nothing.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(DateEnLettres(QDate(2026, 12, 15)), QStringLiteral("15 décembre 2026"));
    QLocale::setDefault(before);
}

// A photo of w × h pixels: a wall on a sky.
QString MakePhoto(const QString& file, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(90, 120, 160));
    QPainter p(&image);
    p.fillRect(QRect(w / 8, h / 5, w * 3 / 4, h * 3 / 4), QColor(200, 180, 140));
    p.end();
    image.save(file);
    return file;
}

class ReportRunTest : public cadlink_fixture::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        previousMessages_ = SetMessageBoxHandler([this](MessageKind, const QString& text) {
            messages.push_back(text);
            return int(mrOk);
        });
        previousFiles_ = SetOpenFileHandler([this](const OpenFileRequest&) { return photo; });
        previousShell_ = SetHtmlShellHandler([this](const QString&, const QString& file) { opened.push_back(file); });
        form = main_window_for_test::Open(1280, 800);
        savedDoc_ = MesDoc;
        savedTemp_ = MesTemp;
        MesDoc = DossierDonneesProgramme() + QStringLiteral("/general");
        MesTemp = dir.filePath(QStringLiteral("Temp"));
    }
    void TearDown() override {
        form.reset();
        MesDoc = savedDoc_;
        MesTemp = savedTemp_;
        SetHtmlShellHandler(previousShell_);
        SetOpenFileHandler(previousFiles_);
        SetMessageBoxHandler(previousMessages_);
    }
    QString PageText() const {
        QFile f(opened.empty() ? QString() : opened.back());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    std::unique_ptr<TForm1> form;
    QTemporaryDir dir;
    QString photo;
    std::vector<QString> messages, opened;

private:
    MessageBoxHandler previousMessages_;
    OpenFileHandler previousFiles_;
    HtmlShellHandler previousShell_;
    QString savedDoc_, savedTemp_;
};

TEST_F(ReportRunTest, TheReportIsDatedInFrenchAndListsOnlyWhatTheUserDrew) {
    photo = MakePhoto(dir.filePath(QStringLiteral("facade.png")), 400, 300);
    form->bNew->click();
    QApplication::processEvents();
    ASSERT_NE(Zorv, nullptr);
    ASSERT_TRUE(Zorv->CalculOk);
    cFrameCalage& D = *Zorv->CadD;
    // The user's surface, on a layer of its own in the rectified drawing.
    const HANDLE murs = vzDrwAddLayer(D.hDrw, u"Murs", u"5", nullptr, 0);
    ASSERT_NE(murs, nullptr);
    const HANDLE surface = vzBlockAddPolyline(D.Model(), 0, 1, 0);
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {4, 0}, {4, 3}, {0, 3}})
        vzPlineAddVer(surface, nullptr, x, y);
    vzPlineEnd(surface);
    vzPropPutHandle(surface, VZ_PROP_ENT_LAYER, murs);
    // Every part of the report, the calibration frame shown on the rectified view's picture.
    Zorv->Dialogues.HTMImprime = [] { return 1; };
    Zorv->Dialogues.HTMOk = [](int) { return 1; };
    const QDate before = QDate::currentDate();
    Zorv->Imprime();
    const QDate after = QDate::currentDate();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(messages.empty());
    const QString page = PageText();
    ASSERT_FALSE(page.isEmpty());
    if (const char* shots = std::getenv("VZ_SCREENSHOT_DIR")) {
        // The page and its pictures, to be looked at in a browser.
        const QString keep = QString::fromUtf8(shots) + QStringLiteral("/report_run");
        QDir().mkpath(keep);
        for (const QString& f : QDir(MesTemp).entryList(QDir::Files)) {
            QFile::remove(keep + u'/' + f);
            QFile::copy(MesTemp + u'/' + f, keep + u'/' + f);
        }
    }
    // The page's text is escaped HTML: "é" may stand as a character reference.
    const QString words = QString(page).replace(QStringLiteral("&#233;"), QStringLiteral("é"))
                              .replace(QStringLiteral("&#251;"), QStringLiteral("û"));
    EXPECT_TRUE(words.contains(DateEnLettres(before)) || words.contains(DateEnLettres(after)))
        << DateEnLettres(before).toStdString();
    // The rows of the list: the user's layer, none of the program's.
    EXPECT_TRUE(page.contains(QStringLiteral("Murs")));
    for (const char16_t* internal : {kLayerCadre, kLayerImage})
        EXPECT_FALSE(page.contains(QString::fromUtf16(internal))) << QString::fromUtf16(internal).toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("12.000")));  // the surface's area
}

}  // namespace report_run_test
