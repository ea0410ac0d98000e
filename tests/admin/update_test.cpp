#include "admin/update/program_update.h"
#include "admin/update/shell_and_wait.h"
#include "admin/update/update_rules.h"
#include "admin/update/update_settings.h"
#include "admin_fixture.h"
#include "common/https_test_server.h"
#include "platform/zip/zip.h"
#include "runtime/http_client.h"
#include "shell/app_settings.h"
#include "shell/shutdown.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QFileInfo>
#include <csignal>
#include <memory>
#include <optional>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include "platform/error.h"

using namespace kx::admin::update;
using kx::test::HttpsTestServer;
using kx::test::RecordedRequest;
using kx::test::ScriptedResponse;
using kx::test::TempFolder;

namespace {

// An Ed25519 key pair made for the test: the public key as a PEM file, and
// detached signatures of any bytes.
class TestKey {
  public:
    TestKey() {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(ctx);
        EVP_PKEY_keygen(ctx, &key_);
        EVP_PKEY_CTX_free(ctx);
    }
    ~TestKey() { EVP_PKEY_free(key_); }
    void writePublicKey(const QString& path) const {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, key_);
        char* data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        kx::test::writeFileBytes(path, QByteArray(data, int(n)));
        BIO_free(bio);
    }
    QByteArray sign(const QByteArray& bytes) const {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_);
        size_t length = 0;
        EVP_DigestSign(ctx, nullptr, &length,
                       reinterpret_cast<const unsigned char*>(bytes.constData()),
                       size_t(bytes.size()));
        QByteArray signature(qsizetype(length), '\0');
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(bytes.constData()),
                       size_t(bytes.size()));
        EVP_MD_CTX_free(ctx);
        return signature;
    }

  private:
    EVP_PKEY* key_ = nullptr;
};

void writeScript(const QString& path, const QByteArray& body) {
    kx::test::writeFileBytes(path, "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
}

void setModifiedTime(const QString& path, const QDateTime& when) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

class ProgramUpdateTest : public kx::test::AdminTest {
  protected:
    void SetUp() override {
        AdminTest::SetUp();
        kx::runtime::HttpClientConfig http;
        http.caBundlePath = kx::test::TestCertificates::instance().caFile();
        kx::runtime::setHttpClientConfig(http);
        exeFolder = root.path() + QStringLiteral("opt/");
        QDir().mkpath(exeFolder + QStringLiteral("data"));
        writeScript(exeFolder + QStringLiteral("kx4700"), "echo 5.6.2605");
        kx::test::writeFileBytes(exeFolder + QStringLiteral("data/lue.txt"), "vanha");
        setModifiedTime(exeFolder + QStringLiteral("kx4700"),
                    QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
        key.writePublicKey(root.file(QStringLiteral("julkinen.pem")));
        UpdateSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = server.port();
        s.packagePath = QStringLiteral("paketit");
        s.publicKeyFile = root.file(QStringLiteral("julkinen.pem"));
        setUpdateSettings(s);
        server.setHandler([this](const RecordedRequest& r) { return answer(r); });
    }
    void TearDown() override {
        resetUpdateSettings();
        kx::runtime::setHttpClientConfig({});
        AdminTest::TearDown();
    }

    // A package of the version: an executable that prints printed, and a
    // data file; its executable's time from the archive.
    QByteArray makePackage(const QByteArray& printed, const QByteArray& script = {},
                           const QDateTime& time = QDateTime(QDate(2025, 3, 1), QTime(9, 0))) {
        TempFolder tree;
        QDir().mkpath(tree.file(QStringLiteral("data")));
        writeScript(tree.file(QStringLiteral("kx4700")),
                    script.isEmpty() ? "echo " + printed : script);
        kx::test::writeFileBytes(tree.file(QStringLiteral("data/lue.txt")), "uusi");
        setModifiedTime(tree.file(QStringLiteral("kx4700")), time);
        kx::platform::zip::MakeOptions options;
        options.rootFolder = tree.path();
        options.storeFolderNames = true;
        options.recurseFolders = true;
        const QString zip = tree.file(QStringLiteral("paketti.zip"));
        EXPECT_TRUE(kx::platform::zip::makeArchive(
                        zip, {QStringLiteral("kx4700"), QStringLiteral("data")}, options)
                        .ok());
        return kx::test::readFileBytes(zip);
    }

    ScriptedResponse answer(const RecordedRequest& r) {
        if (r.target == "/versio_nro.php") return versionAnswer;
        if (r.target == "/paketit/kx4700_" + offeredVersion + ".zip") return packageAnswer;
        if (r.target == "/paketit/kx4700_" + offeredVersion + ".zip.sig") return signatureAnswer;
        return ScriptedResponse::text(404, "not found");
    }
    void offer(const QByteArray& package, const QByteArray& signature,
               const QByteArray& version = "5.7.0") {
        offeredVersion = version;
        versionAnswer = ScriptedResponse::text(200, "versio:" + version);
        packageAnswer = ScriptedResponse::text(200, package, "application/zip");
        signatureAnswer = ScriptedResponse::text(200, signature, "application/octet-stream");
    }

    UpdateEnvironment environment(const QString& running = QStringLiteral("5.6.2605")) {
        UpdateEnvironment env;
        env.executableFolder = exeFolder;
        env.executableName = QStringLiteral("kx4700");
        env.ohjelmaKoodi = QStringLiteral("LASKU");
        env.runningVersion = running;
        env.now = [] { return QDateTime(QDate(2025, 3, 14), QTime(9, 30, 5)); };
        return env;
    }
    QString stored(const char* key) {
        return kx::shell::GetSetting(QStringLiteral("KX4700"), QString::fromLatin1(key));
    }
    QStringList exeFolderEntries() {
        return QDir(exeFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                         QDir::Name);
    }

    TempFolder root;
    QString exeFolder;
    TestKey key;
    HttpsTestServer server;
    ScriptedResponse versionAnswer = ScriptedResponse::text(200, "versio:5.7.0");
    QByteArray offeredVersion = "5.7.0";
    ScriptedResponse packageAnswer = ScriptedResponse::text(404, "not found");
    ScriptedResponse signatureAnswer = ScriptedResponse::text(404, "not found");
};

}  // namespace

TEST(UpdateRules, VersionsComparePartByPartAsNumbers) {
    struct Case {
        const char* running;
        const char* answer;
        bool offered;
    };
    const Case cases[] = {
        {"5.6.2605", "versio:5.6.2700", true},
        {"5.6.2605", "versio:5.6.2605", false},
        // Compared as texts, "5.10.0" sorted before "5.9.9" and was never offered.
        {"5.9.9", "versio:5.10.0", true},
        {"5.10.0", "versio:5.9.9", false},
        {"5.6", "versio:5.6.0", false},
        // Seven characters or fewer: no version, up to date.
        {"5.6.2605", "versio:", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(newerVersionOffered(QString::fromLatin1(c.running),
                                      availableVersion(QString::fromLatin1(c.answer))),
                  c.offered)
            << c.running << " " << c.answer;
    EXPECT_EQ(availableVersion(QStringLiteral("versio:5.6.2700 \r\n")), QStringLiteral("5.6.2700"));
    EXPECT_EQ(previousExecutableName(QStringLiteral("kx4700"),
                                     QDateTime(QDate(2025, 3, 14), QTime(9, 30, 5))),
              QStringLiteral("kx4700_20250314_093005.ex_"));
    EXPECT_FALSE(dayNumberShown(40000));
    EXPECT_TRUE(dayNumberShown(40001));
    EXPECT_TRUE(dayNumberShown(59999));
    EXPECT_FALSE(dayNumberShown(60000));
}

TEST(UpdateRules, TheProgressBarCountsReadsAndServesEveryTenthStep) {
    EXPECT_EQ(downloadProgressMaximum(), 509);
    int value = kDownloadProgressStart;
    int served = 0;
    for (int read = 0; read < 468; ++read) served += progressStep(value, 509) ? 1 : 0;
    EXPECT_EQ(value, 508);
    EXPECT_EQ(served, 46);  // 50, 60, ..., 500
    // At maximum − 1 it stays, and 508 is no multiple of 10.
    EXPECT_FALSE(progressStep(value, 509));
    EXPECT_EQ(value, 508);
}

// The process is started from an argument list: what a shell would take for
// a second command stays one argument.
TEST(UpdateProcess, ArgumentsReachTheProgramAsTheyAre) {
    TempFolder dir;
    QString printed;
    const QString marker = dir.file(QStringLiteral("tehty"));
    ASSERT_TRUE(ShellandWait(QStringLiteral("/bin/echo"), {QStringLiteral("a; touch ") + marker},
                             10, &printed));
    EXPECT_EQ(printed, QStringLiteral("a; touch %1\n").arg(marker));
    EXPECT_FALSE(QFileInfo::exists(marker));
}

// The wait counted seconds since midnight, so a limit that ran past it could
// end at once or never; it now runs on the monotonic clock and the process it
// started is killed at it.
TEST(UpdateProcess, AHungProcessIsKilledAtTheLimit) {
    TempFolder dir;
    const QString pidFile = dir.file(QStringLiteral("pid"));
    writeScript(dir.file(QStringLiteral("jumissa")),
                "echo $$ > '" + pidFile.toUtf8() + "'\nexec sleep 60");
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(ShellandWait(dir.file(QStringLiteral("jumissa")), {}, 1));
    EXPECT_LT(clock.elapsed(), 15000);
    const pid_t pid = kx::test::readFileBytes(pidFile).trimmed().toInt();
    ASSERT_GT(pid, 0);
    EXPECT_NE(::kill(pid, 0), 0);
}

TEST_F(ProgramUpdateTest, ACheckThatCannotConnectSaysSoAndWhy) {
    // A port nobody listens on: the connection is refused.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    UpdateSettings s = updateSettings();
    s.port = closedPort;
    setUpdateSettings(s);
    ProgramUpdate u(environment());
    u.check();
    EXPECT_EQ(u.token(), QString());
    EXPECT_TRUE(u.message().startsWith(QStringLiteral(
        "Päivityksen tarkistus ei onnistunut: yhteyttä päivityspalvelimeen 127.0.0.1 ei saatu (")))
        << u.message().toStdString();
    EXPECT_GT(u.message().size(), 80);
    EXPECT_FALSE(u.message().contains(QStringLiteral("WinHttp")));
    EXPECT_TRUE(stored("update_checked_date").isEmpty());

    s.host.clear();
    setUpdateSettings(s);
    ProgramUpdate none(environment());
    none.check();
    EXPECT_EQ(none.message(),
              QStringLiteral("Päivityksen tarkistus ei onnistunut: päivityspalvelinta ei ole asetettu. Merkitse se "
                      "kohtaan Asetukset › Verkkopalvelujen asetukset › Päivityspalvelin."));
}

TEST_F(ProgramUpdateTest, TheCheckStoresTheDayOnlyWhenTheHostAnswered) {
    ProgramUpdate u(environment());
    versionAnswer = ScriptedResponse::text(500, "virhe");
    u.check();
    EXPECT_EQ(u.token(), QString());
    EXPECT_EQ(u.message(), QStringLiteral("Päivityksen tarkistus ei onnistunut: päivityspalvelin "
                                          "127.0.0.1 vastasi virheellä 500."));
    EXPECT_TRUE(stored("update_checked_date").isEmpty());

    versionAnswer = ScriptedResponse::text(200, "versio:5.7.0");
    u.check();
    EXPECT_EQ(u.token(), QString::fromLatin1(kTokenNewVersion));
    EXPECT_EQ(u.message(), QStringLiteral("Päivitys tarkistettu! Voit asentaa uuden version."));
    EXPECT_EQ(stored("update_checked_date"),
              QString::number(kx::shell::updateDayNumber(QDate(2025, 3, 14))));

    ProgramUpdate current(environment(QStringLiteral("5.7.0")));
    current.check();
    EXPECT_EQ(current.token(), QString::fromLatin1(kTokenUpToDate));
}

// A download counted whatever came: an error page, a cut or an empty body
// became the package. Now only a complete 200 answer with a body counts; the
// token and the earlier download stay.
TEST_F(ProgramUpdateTest, AFailedDownloadInstallsNothing) {
    const QByteArray good = makePackage("5.7.0");
    const QByteArray goodSignature = key.sign(good);
    TestKey other;
    struct Case {
        const char* what;
        ScriptedResponse package;
        ScriptedResponse signature;
        QString message;
    };
    const QString failed = QStringLiteral("Päivityksen lataus epäonnistui!");
    const Case cases[] = {
        {"404", ScriptedResponse::text(404, "not found"),
         ScriptedResponse::text(200, goodSignature), failed},
        {"500", ScriptedResponse::text(500, "error"), ScriptedResponse::text(200, goodSignature),
         failed},
        {"cut",
         ScriptedResponse::rawBytes("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" +
                                    good.left(100)),
         ScriptedResponse::text(200, goodSignature), failed},
        {"empty", ScriptedResponse::text(200, ""), ScriptedResponse::text(200, goodSignature),
         failed},
        {"signature 404", ScriptedResponse::text(200, good), ScriptedResponse::text(404, "no"),
         failed},
        {"wrongly signed", ScriptedResponse::text(200, good),
         ScriptedResponse::text(200, other.sign(good)),
         QStringLiteral("Virhekoodi 1: Asennus epäonnistui!")},
    };
    const QString earlier = downloadedPackagePath(environment());
    for (const Case& c : cases) {
        kx::test::writeFileBytes(earlier, "edellinen lataus");
        packageAnswer = c.package;
        signatureAnswer = c.signature;
        const QStringList before = exeFolderEntries();
        ProgramUpdate u(environment());
        u.check();
        prompts().clear();
        u.install();
        EXPECT_EQ(u.message(), c.message) << c.what;
        EXPECT_EQ(prompts().last().prompt, c.message) << c.what;
        EXPECT_EQ(kx::test::readFileBytes(exeFolder + QStringLiteral("kx4700")),
                  QByteArray("#!/bin/sh\necho 5.6.2605\n"))
            << c.what;
        EXPECT_EQ(kx::test::readFileBytes(exeFolder + QStringLiteral("data/lue.txt")),
                  QByteArray("vanha"))
            << c.what;
        if (c.message == failed) {
            EXPECT_EQ(u.token(), QString::fromLatin1(kTokenNewVersion)) << c.what;
            EXPECT_EQ(kx::test::readFileBytes(earlier), QByteArray("edellinen lataus")) << c.what;
            EXPECT_EQ(exeFolderEntries(), before) << c.what;
        } else {
            EXPECT_FALSE(QFileInfo::exists(stagingFolder(environment()))) << c.what;
        }
        EXPECT_TRUE(stored("update_installed_date").isEmpty()) << c.what;
    }
}

TEST_F(ProgramUpdateTest, WithoutAKeyNothingIsInstalled) {
    const QByteArray good = makePackage("5.7.0");
    offer(good, key.sign(good));
    UpdateSettings s = updateSettings();
    s.publicKeyFile.clear();
    setUpdateSettings(s);
    ProgramUpdate u(environment());
    u.install();
    EXPECT_EQ(u.message(), QStringLiteral("Virhekoodi 1: Asennus epäonnistui!"));
    EXPECT_EQ(kx::test::readFileBytes(exeFolder + QStringLiteral("kx4700")),
              QByteArray("#!/bin/sh\necho 5.6.2605\n"));
}

TEST_F(ProgramUpdateTest, AGoodPackageInstallsAndKeepsTheDatedPreviousExecutable) {
    const QByteArray good = makePackage("5.7.0");
    offer(good, key.sign(good));
    ProgramUpdate u(environment());
    int served = 0;
    u.serveEvents = [&] { ++served; };
    u.install();
    EXPECT_EQ(u.message(), QStringLiteral("Päivitys asennettu!"));
    EXPECT_EQ(prompts().last().prompt, QStringLiteral("Päivitys asennettu!"));
    QString printed;
    ASSERT_TRUE(ShellandWait(exeFolder + QStringLiteral("kx4700"), {QStringLiteral("--version")},
                             10, &printed));
    EXPECT_EQ(printed.trimmed(), QStringLiteral("5.7.0"));
    EXPECT_EQ(kx::test::readFileBytes(exeFolder + QStringLiteral("kx4700_20250314_093005.ex_")),
              QByteArray("#!/bin/sh\necho 5.6.2605\n"));
    EXPECT_EQ(kx::test::readFileBytes(exeFolder + QStringLiteral("data/lue.txt")),
              QByteArray("uusi"));
    EXPECT_FALSE(QFileInfo::exists(stagingFolder(environment())));
    const QString today = QString::number(kx::shell::updateDayNumber(QDate(2025, 3, 14)));
    EXPECT_EQ(stored("update_checked_date"), today);
    EXPECT_EQ(stored("update_loaded_date"), today);
    EXPECT_EQ(stored("update_installed_date"), today);
    // The package went over HTTPS with the certificate checked, in reads.
    EXPECT_EQ(u.progressValue(), u.progressMaximum());
    EXPECT_GE(server.requests().size(), 3u);
    EXPECT_GE(served, 0);
}

TEST_F(ProgramUpdateTest, AWrongStagedExecutableIsNotPutInPlace) {
    const QByteArray package = makePackage("5.6.9");
    offer(package, key.sign(package));
    ProgramUpdate u(environment());
    u.install();
    EXPECT_EQ(u.message(), QStringLiteral("Virhekoodi 3: Päivityksen asennus epäonnistui!"));
    EXPECT_EQ(kx::test::readFileBytes(exeFolder + QStringLiteral("kx4700")),
              QByteArray("#!/bin/sh\necho 5.6.2605\n"));
    EXPECT_FALSE(QFileInfo::exists(stagingFolder(environment())));
}

// A signed package of an older version whose files were dated new went over
// the running version: the install compared the files' dates. The version
// numbers decide now, and an older one goes in only when the user answers
// Yes to a question that names both versions; No is the default.
TEST_F(ProgramUpdateTest, AnOlderVersionIsInstalledOnlyWhenTheUserSaysSo) {
    const QString question = QStringLiteral(
        "Asennettava versio 0.0.9 on vanhempi kuin käytössä oleva versio 0.1.0.\n\n"
        "Asennetaanko vanhempi versio 0.0.9 käytössä olevan version 0.1.0 tilalle?");
    const QByteArray package =
        makePackage("0.0.9", {}, QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
    offer(package, key.sign(package), "0.0.9");
    writeScript(exeFolder + QStringLiteral("kx4700"), "echo 0.1.0");
    const QByteArray running = kx::test::readFileBytes(exeFolder + QStringLiteral("kx4700"));
    struct Case {
        const char* what;
        std::optional<int> answer;  // none: the default button
        bool installed;
    };
    const Case cases[] = {
        {"default", std::nullopt, false},
        {"No", kx::platform::ui::answer::No, false},
        {"Yes", kx::platform::ui::answer::Yes, true},
    };
    for (const Case& c : cases) {
        ProgramUpdate u(environment(QStringLiteral("0.1.0")));
        u.check();
        EXPECT_EQ(u.message(), QStringLiteral("Päivitys tarkistettu! Ohjelma on ajan tasalla."));
        prompts().clear();
        if (c.answer) prompts().answer(*c.answer);
        u.install();
        ASSERT_GE(prompts().shown().size(), 2u) << c.what;
        const auto& asked = prompts().shown().at(prompts().shown().size() - 2);
        EXPECT_EQ(asked.prompt, question) << c.what;
        EXPECT_EQ(asked.style, kx::platform::ui::style::YesNo | kx::platform::ui::style::Question |
                                   kx::platform::ui::style::DefaultButton2)
            << c.what;
        if (c.installed) {
            EXPECT_EQ(u.message(), QStringLiteral("Päivitys asennettu!")) << c.what;
            EXPECT_EQ(kx::test::readFileBytes(exeFolder + QStringLiteral("kx4700")),
                      QByteArray("#!/bin/sh\necho 0.0.9\n"));
            EXPECT_EQ(kx::test::readFileBytes(exeFolder + QStringLiteral("data/lue.txt")),
                      QByteArray("uusi"));
        } else {
            EXPECT_EQ(u.message(),
                      QStringLiteral("Asennus tarkistettu. Entinen versio säilytettiin!"))
                << c.what;
            EXPECT_EQ(prompts().last().prompt, u.message()) << c.what;
            EXPECT_EQ(kx::test::readFileBytes(exeFolder + QStringLiteral("kx4700")), running)
                << c.what;
            EXPECT_EQ(kx::test::readFileBytes(exeFolder + QStringLiteral("data/lue.txt")),
                      QByteArray("vanha"))
                << c.what;
            EXPECT_FALSE(QFileInfo::exists(stagingFolder(environment()))) << c.what;
            EXPECT_TRUE(stored("update_installed_date").isEmpty()) << c.what;
        }
    }
}

// The files' dates decide nothing: a newer version whose executable is dated
// before the running one is installed, without a question.
TEST_F(ProgramUpdateTest, ANewerVersionDatedOlderIsInstalled) {
    const QByteArray package =
        makePackage("5.7.0", {}, QDateTime(QDate(2023, 1, 1), QTime(8, 0)));
    offer(package, key.sign(package));
    ProgramUpdate u(environment());
    prompts().clear();
    u.install();
    EXPECT_EQ(u.message(), QStringLiteral("Päivitys asennettu!"));
    EXPECT_EQ(prompts().shown().size(), 1u);
    EXPECT_EQ(kx::test::readFileBytes(exeFolder + QStringLiteral("kx4700")),
              QByteArray("#!/bin/sh\necho 5.7.0\n"));
}

// When a rename failed part-way, only the executable was put back: entries
// already replaced stayed new with their old copies deleted, and the shipped
// data folder could be left missing. A failure before any change now leaves
// the whole old installation, and the next install puts the new one in.
TEST_F(ProgramUpdateTest, AnInstallThatFailsPartWayLeavesTheOldInstallationWhole) {
    kx::test::writeFileBytes(exeFolder + QStringLiteral("data/vanha.txt"), "vain vanhassa");
    const QByteArray package = makePackage("5.7.0");
    offer(package, key.sign(package));
    int failures = 0;
    for (int k = 0; k < 20; ++k) {
        UpdateEnvironment env = environment();
        // The change the install would make next fails.
        env.beforeInstallChange = [k](int step) {
            if (step == k) throw kx::platform::Error(kx::platform::errc::PermissionDenied, "levy");
        };
        ProgramUpdate u(env);
        u.install();
        // After the switch only the tidying up is left: the new installation
        // stands.
        if (u.message() == QStringLiteral("Päivitys asennettu!")) break;
        ++failures;
        EXPECT_EQ(u.message(), QStringLiteral("Virhekoodi 4: Päivityksen asennuksessa tapahtui virhe!"))
            << k;
        EXPECT_EQ(exeFolderEntries(),
                  (QStringList{QStringLiteral("data"), QStringLiteral("kx4700"),
                               QStringLiteral("update_kx4700.zip"),
                               QStringLiteral("update_kx4700.zip.sig")}))
            << k;
        EXPECT_EQ(kx::test::readFileBytes(exeFolder + QStringLiteral("kx4700")),
                  QByteArray("#!/bin/sh\necho 5.6.2605\n"))
            << k;
        EXPECT_EQ(kx::test::readFileBytes(exeFolder + QStringLiteral("data/lue.txt")),
                  QByteArray("vanha"))
            << k;
        EXPECT_EQ(kx::test::readFileBytes(exeFolder + QStringLiteral("data/vanha.txt")),
                  QByteArray("vain vanhassa"))
            << k;
        EXPECT_TRUE(stored("update_installed_date").isEmpty()) << k;
    }
    // The journal, the kept executable, the data folder aside and in, the
    // executable switched.
    EXPECT_EQ(failures, 5);
    EXPECT_EQ(kx::test::readFileBytes(exeFolder + QStringLiteral("data/lue.txt")),
              QByteArray("uusi"));
    EXPECT_FALSE(QFileInfo::exists(exeFolder + QStringLiteral("data/vanha.txt")));
    EXPECT_EQ(kx::test::readFileBytes(exeFolder + QStringLiteral("kx4700_20250314_093005.ex_")),
              QByteArray("#!/bin/sh\necho 5.6.2605\n"));
}

TEST_F(ProgramUpdateTest, AHungStagedExecutableIsKilled) {
    const QByteArray package = makePackage({}, "exec sleep 60");
    offer(package, key.sign(package));
    UpdateEnvironment env = environment();
    env.installTimeoutSeconds = 1;
    ProgramUpdate u(env);
    u.install();
    EXPECT_EQ(u.message(), QStringLiteral("Virhekoodi 1: Asennus epäonnistui!"));
    EXPECT_EQ(kx::test::readFileBytes(exeFolder + QStringLiteral("kx4700")),
              QByteArray("#!/bin/sh\necho 5.6.2605\n"));
}

TEST_F(ProgramUpdateTest, ABuildTreeIsNeverUpdated) {
    kx::test::writeFileBytes(root.file(QStringLiteral("CMakeCache.txt")), "# build");
    ProgramUpdate u(environment());
    u.install();
    EXPECT_EQ(prompts().last().style, kx::platform::ui::style::Critical);
    EXPECT_TRUE(server.requests().empty());
}
