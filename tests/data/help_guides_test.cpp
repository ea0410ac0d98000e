// The user guides the help command opens: one per program kind with a menu,
// the English kinds included, made into a PDF at build time, and each one
// telling where every item of its kind's menu leads.

#include "common/test_support.h"
#include "core/files.h"
#include "shell/menu_text.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace {

struct Kind {
    const char* code;  // OhjelmaKoodi, the guide's name
    const char* menu;  // the menu text, under data/
};

const Kind kKinds[] = {
    {"LASKU", "menus/LASKU/Menu1.txt"},
    {"SOPIM", "menus/SOPIM/Menu1.txt"},
    {"JASEN", "menus/JASEN/Menu1.txt"},
    {"VESIL", "menus/VESIL/Menu1.txt"},
    {"VUOKR", "menus/VUOKR/Menu1.txt"},
    {"KAUKO", "menus/KAUKO/Menu1.txt"},
    {"OSTOT", "menus/OSTOT/Menu1.txt"},
    {"KIRJA", "menus/KIRJA/Menu1.txt"},
    {"PALKA", "menus/PALKA/Menu1.txt"},
    {"INVOI", "builtin/menus/invoicing/Menu1.txt"},
    {"BOOKK", "builtin/menus/bookkeeping/Menu1.txt"},
};

void collectItems(const QList<kx::shell::MenuEntry>& entries, QStringList& items) {
    for (const kx::shell::MenuEntry& e : entries) {
        if (e.kind == kx::shell::MenuEntry::Kind::Submenu) collectItems(e.entries, items);
        if (e.kind == kx::shell::MenuEntry::Kind::Item ||
            e.kind == kx::shell::MenuEntry::Kind::Submenu)
            items << e.caption;
    }
}

}  // namespace

TEST(HelpGuides, EveryKindWithAMenuHasItsGuideAsAPdf) {
    // Every Finnish menu folder is a kind of its own: none is left without.
    QStringList finnish;
    for (const Kind& k : kKinds)
        if (QString::fromLatin1(k.menu).startsWith(u"menus/"))
            finnish << QString::fromLatin1(k.code);
    const QStringList folders = QDir(QStringLiteral(KX_SOURCE_DATA_DIR "/menus"))
                                    .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& folder : folders)
        EXPECT_TRUE(finnish.contains(folder)) << folder.toStdString();

    for (const Kind& k : kKinds) {
        const QString pdf =
            kx::test::dataPath(QStringLiteral("help/%1.pdf").arg(QLatin1String(k.code)));
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << pdf.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF-")) << k.code;
        EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF")) << k.code;
        EXPECT_GT(bytes.size(), 4000) << k.code;
    }
}

TEST(HelpGuides, AGuideNamesEveryMenuAndItemOfItsKind) {
    for (const Kind& k : kKinds) {
        const QString menuPath = QStringLiteral(KX_SOURCE_DATA_DIR "/") + QLatin1String(k.menu);
        const kx::shell::MenuModel model =
            kx::shell::parseMenuText(kx::core::readTextFile(menuPath), menuPath);
        QFile text(QStringLiteral(KX_SOURCE_DATA_DIR "/help/%1.md").arg(QLatin1String(k.code)));
        ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << k.code;
        const QString guide = QString::fromUtf8(text.readAll());
        ASSERT_FALSE(guide.isEmpty()) << k.code;
        EXPECT_TRUE(guide.startsWith(QStringLiteral("# ") + model.heading)) << k.code;
        for (const kx::shell::TopMenu& menu : model.menus) {
            EXPECT_TRUE(guide.contains(QStringLiteral("### ") + menu.caption + u'\n'))
                << k.code << ": " << menu.caption.toStdString();
            QStringList items;
            collectItems(menu.entries, items);
            for (const QString& item : items)
                EXPECT_TRUE(guide.contains(QStringLiteral("**") + item + QStringLiteral("**")))
                    << k.code << ": " << item.toStdString();
        }
    }
}

// The guides told what the program did not do: the English bookkeeping guide
// called its working reports and company window "not yet in this edition",
// the payroll guide sent the user to make the company start-up had made, the
// bookkeeping guide put Ctrl+A's VAT on "the row" it stands on (it posts the
// row above into the empty one), and the purchase guide had the payments the
// payment run books booked again. The rent guide described a tenant form with
// rent, charges, due day and dates, the contract guide a billing interval on
// the billing rows, and the water guide had the user make and name the
// company that the first start had already made. The sales, contract and
// English invoicing guides said that empty criteria take every invoice also
// for the open-invoice reports, which ask for the date the payments are
// worked out to, and the sales and contract guides sent the user to read a
// bank's reference payment file without the accounts and files set up first.
// The rent guide did not tell that the payment window shows the tenant's
// name and housing allowance.
TEST(HelpGuides, AGuideTellsWhatTheProgramDoes) {
    const struct {
        const char* code;
        const char* misleading;
        const char* told;
    } cases[] = {
        {"BOOKK", "not yet in this edition", "**Record Journal entries**"},
        {"PALKA", "Valitse **Asetukset → Uusi yhtiö**. Ohjelma luo", "**Perustiedot → Yhtiö**"},
        {"KIRJA", "kirjaavat rivin alvin", "yläpuolisen rivin alvin"},
        {"OSTOT", "Kun pankki on maksanut, kirjaa maksut", "kirjaa samalla maksut laskuille"},
        {"VUOKR", "(vuokra, vastikkeet, eräpäivä)", "tekee laskut yksi kerrallaan"},
        {"SOPIM", "toistuvat rivit ja laskutusväli)",
         "väli asetetaan asiakasryhmällä ja tuotekoodilla"},
        {"VESIL", "Valitse **Asetukset → Uusi yhtiö**. Ohjelma luo",
         "luodaan työkansioon ohjelman ensimmäisellä käynnistyskerralla"},
        {"LASKU", "**Avoimet laskut**: tuloste (rajaus: Asiakasnumero, Toimituspäivä)",
         "joten loppupäivä on annettava"},
        {"SOPIM", "**Avoimet laskut**: tuloste (rajaus: Asiakasnumero, Toimituspäivä)",
         "joten loppupäivä on annettava"},
        {"JASEN", "**Avoimet laskut**: tuloste (rajaus: Asiakasnumero, Toimituspäivä)",
         "joten loppupäivä on annettava"},
        {"VESIL", "**Avoimet laskut**: tuloste (rajaus: Asiakasnumero, Toimituspäivä)",
         "joten loppupäivä on annettava"},
        {"KAUKO", "**Avoimet laskut**: tuloste (rajaus: Asiakasnumero, Toimituspäivä)",
         "joten loppupäivä on annettava"},
        {"VUOKR", "(rajaus: Vuokralainen, Vuokrakausi)\n", "joten loppupäivä on annettava"},
        {"VUOKR", "kirjataan asiakkaiden maksut laskuille", "vuokralaisen nimen ja asumistuen"},
        {"OSTOT", "**Maksamattomat ostolaskut**: tuloste (rajaus: Toimittaja, Ostopäivä)",
         "joten loppupäivä on annettava"},
        // The purchase guide had a start date alone give one day "as in the
        // other reports" and then asked for the end date all the same: the
        // dialog copies the start into an empty end, which is the cut-off.
        {"OSTOT", "Pelkkä alkupäivä rajaa yhteen päivään, kuten muissakin raporteissa",
         "ohjelma kopioi alkupäivän loppupäiväksi"},
        {"OSTOT", "loppupäivä on annettava)", "otsikossa maksutilannepäivä ja ostopäivät"},
        {"INVOI", "(payment_balance_invoice_date) (criteria: Due date)",
         "so that date must be given"},
        {"LASKU", "**Viitetapahtumat**: avaa rekisteri-ikkunan",
         "sen tiedosto merkitään kerran kohtaan **Myynti → Viitetapahtumat**"},
        {"SOPIM", "**Viitetapahtumat**: avaa rekisteri-ikkunan",
         "sen tiedosto merkitään kerran kohtaan **Myynti → Viitetapahtumat**"},
        // The guides did not tell that the e-mail button goes through the
        // user's own server and the batch sending through the web service,
        // and promised a sender in the settings window, which keeps none.
        {"VUOKR", "asetukset (palvelin, lähettäjä)", "käyttäjän omalla sähköpostipalvelimella"},
        {"VUOKR", "PDF-liitteinä (rajaus", "ohjelman verkkopalvelun (välityspalvelun) kautta"},
        {"LASKU", "asetukset (palvelin, lähettäjä)", "käyttäjän omalla sähköpostipalvelimella"},
        {"LASKU", "PDF-liitteinä (rajaus", "ohjelman verkkopalvelun (välityspalvelun) kautta"},
        {"JASEN", "asetukset (palvelin, lähettäjä)", "jäsenen sähköpostiosoitteeseen"},
        // The heating guide had the user make the company that the first
        // start had made, the metered guides sent the user to read a bank's
        // reference file without the set-up it needs first, and the
        // contract guide put a new company into the companies menu at once,
        // where the program says it shows at the next start.
        {"KAUKO", "Valitse **Asetukset → Uusi yhtiö**. Ohjelma luo", "nimellä \"Yhtiö 001\""},
        {"KAUKO", "**Viitetapahtumat**: avaa rekisteri-ikkunan",
         "merkitty kohtaan **Myynti → Viitetapahtumat**"},
        {"VESIL", "**Viitetapahtumat**: avaa rekisteri-ikkunan",
         "merkitty kohtaan **Myynti → Viitetapahtumat**"},
        {"SOPIM", "ja lisää sen Yhtiöt-valikkoon",
         "näkyy Yhtiöt-valikossa, kun ohjelma käynnistetään seuraavan kerran"},
        // The membership and rent guides sent the user to read a bank's
        // reference file, where the window only said "Tallenna ensin
        // maksumäärittelyt!", without the accounts and files set up first.
        {"JASEN", "**Viitetapahtumat**: avaa rekisteri-ikkunan",
         "sen tiedosto merkitään kerran kohtaan **Myynti → Viitetapahtumat**"},
        {"VUOKR", "**Viitetapahtumat**: avaa rekisteri-ikkunan",
         "sen tiedosto merkitään kerran kohtaan **Vuokrat → Viitetapahtumat**"},
        // The bookkeeping guide had the trial balance print each account's
        // debit, credit and balance, where the report prints the opening
        // balance, the period's change and the closing balance.
        {"BOOKK", "every account's debit, credit and balance for the period",
         "opening balance, the period's change and its closing balance"},
        // The register guides had every saved record locked until released,
        // where the window locks only the records before the last one and
        // asks to release a locked one when the user types into it.
        {"LASKU", "Aiemmin tallennetut tietueet ovat lukittuina",
         "Ikkunan viimeistä tietuetta (myös uutta) voi muokata heti"},
        {"OSTOT", "Aiemmin tallennetut tietueet ovat lukittuina",
         "ohjelma kysyy, poistetaanko lukitus"},
        {"SOPIM", "Aiemmin tallennetut tietueet ovat lukittuina",
         "Ikkunan viimeistä tietuetta (myös uutta) voi muokata heti"},
        // The purchase guide had every register print and preview, where the
        // purchase invoice register has no form and shows both buttons off.
        {"OSTOT", "Ostolaskut-rekisterin Tulosta- ja Esikatsele-painikkeet tulostavat",
         "sen Tulosta- ja Esikatsele-painikkeet ovat himmennettyinä"},
        {"VUOKR", "Aiemmin tallennetut tietueet ovat lukittuina",
         "Ikkunan viimeistä tietuetta (myös uutta) voi muokata heti"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        QFile text(QStringLiteral(KX_SOURCE_DATA_DIR "/help/%1.md").arg(QLatin1String(c.code)));
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        const QString guide = QString::fromUtf8(text.readAll());
        EXPECT_FALSE(guide.contains(QString::fromUtf8(c.misleading)));
        EXPECT_TRUE(guide.contains(QString::fromUtf8(c.told)));
    }
}
