// The source converter as the developers reach it, through the filing
// window's public operation: the clipboard's procedure comes back on the
// clipboard in PHP; with an empty clipboard the pay report's procedure kept
// in the working folder is read, and without it the caller is told.

#include "core/context.h"
#include "filings/windows/PIlmoitusKatre.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

class PhpConverterWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        kx::core::TyoKansio = folder.path() + u'/';
        kx::platform::ui::setPrompts(&prompts);
    }
    void TearDown() override {
        kx::platform::ui::setPrompts(nullptr);
        QGuiApplication::clipboard()->clear();
        kx::core::TyoKansio.clear();
    }
    QTemporaryDir folder;
    kx::platform::ui::ScriptedPrompts prompts;
    kx::filings::PIlmoitusKatre window;
};

TEST_F(PhpConverterWindow, TheClipboardsProcedureComesBackInPhp) {
    QGuiApplication::clipboard()->setText(u"Dim Summa@\r\nSumma = 1"_s);
    EXPECT_EQ(window.MuunnaPhpKoodiksi(), 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"//dim $summa\r\n$summa = 1;\r\n"_s);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().prompt.endsWith(u"Muutettava koodi luetaan leiketaulusta."_s));
}

TEST_F(PhpConverterWindow, AnEmptyClipboardReadsTheKeptProcedureElseTellsTheCaller) {
    QGuiApplication::clipboard()->clear();
    try {
        window.MuunnaPhpKoodiksi();
        ADD_FAILURE() << "no error for a missing source";
    } catch (const kx::platform::Error& e) {
        EXPECT_EQ(e.number(), kx::platform::errc::FileNotFound);
        EXPECT_TRUE(e.text().endsWith(u"Sub_MuodostaPalkkailmoitus.txt"_s)) << e.text().toStdString();
    }
    QFile kept(QDir(folder.path()).filePath(u"Sub_MuodostaPalkkailmoitus.txt"_s));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("Exit Sub\r\n");
    kept.close();
    EXPECT_EQ(window.MuunnaPhpKoodiksi(), 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"return;\r\n\r\n"_s);
}

}  // namespace
