// The pickers' searches: the pay-type jump search by the first characters of
// the number, the code lists' search by any part of a line, the shipped
// income-type and occupation lists holding exactly their codes at their
// lines, and the two code-list windows.

#include "payroll/payslip/picker_search.h"
#include "common/test_support.h"
#include "payroll/income_types.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace kx::payroll::payslip;

namespace {

TEST(PickerSearch, PayTypeJumpsSteppingAndWrapping) {
    const QStringList keys{u"1"_s, u"10"_s, u"12"_s, u"2"_s};
    int at = 1;
    const std::pair<const char16_t*, std::optional<int>> steps[] = {
        {u"1", 2}, {u"1", 3}, {u"1", 1}, {u"2", 4}, {u"9", std::nullopt}, {u"1", 1}};
    for (const auto& [typed, expected] : steps) {
        const auto found = jumpSearch(keys, at, QString::fromUtf16(typed));
        EXPECT_EQ(found, expected) << QString::fromUtf16(typed).toStdString() << " from " << at;
        if (found) at = *found;
    }
    EXPECT_EQ(jumpSearch({}, 1, u"1"), std::nullopt);       // an empty list
    EXPECT_EQ(jumpSearch({u"A1"_s, u"b2"_s}, 1, u"B"), 2);  // upper case both
}

TEST(PickerSearch, IncomeTypesByAnyPartOfALine) {
    const QStringList& lines = kx::payroll::tulolajiLuettelo();
    const auto line = [&](const char16_t* typed) -> QString {
        const auto at = findCodeLine(lines, QString::fromUtf16(typed), kIncomeTypeLines);
        return at ? lines[*at] : QString();
    };
    EXPECT_EQ(line(u"aika"), u"201 Aikapalkka"_s);
    EXPECT_EQ(line(u"30"), u"230 Varallaolokorvaus"_s);
    EXPECT_EQ(line(u"999"), QString());
    EXPECT_EQ(line(u"ULOSMITTAUS"), u"417 Ulosmittaus"_s);
    EXPECT_FALSE(isCodeLine(QString(), kIncomeTypeLines));
    EXPECT_TRUE(isCodeLine(u"01100 Upseerit"_s, kOccupationLines));
    EXPECT_FALSE(isCodeLine(u"0 Sotilaat"_s, kOccupationLines));  // a major group
    EXPECT_FALSE(isCodeLine(u"Tilastokeskus, ammattiluokitus 2010"_s, kOccupationLines));
}

TEST(PickerSearch, TheIncomeTypeListHoldsTheRegistersCodesInOrder) {
    const QStringList& lines = kx::payroll::tulolajiLuettelo();
    ASSERT_EQ(lines.size(), 110);
    const QList<int> empty{0, 37, 89};
    QStringList codes;
    for (int i = 0; i < lines.size(); ++i) {
        if (empty.contains(i)) {
            EXPECT_TRUE(lines[i].isEmpty()) << i;
            continue;
        }
        codes << lines[i].left(3);
        EXPECT_EQ(lines[i][3], u' ') << i;
    }
    const QString expected =
        u"201 202 203 204 205 206 207 208 209 210 211 212 213 214 215 216 217 218 219 220 221 222 "
        u"223 224 225 226 227 229 230 231 232 233 234 235 236 237 301 302 303 304 308 309 310 311 "
        u"312 313 314 315 316 317 319 320 321 322 323 324 325 326 327 328 329 330 331 332 334 335 "
        u"336 337 338 339 340 341 342 343 350 351 352 353 354 355 356 357 358 359 361 363 364 401 "
        u"402 403 404 405 406 407 408 409 410 411 412 413 414 415 416 417 418 419 420"_s;
    EXPECT_EQ(codes.join(u' '), expected);
    EXPECT_TRUE(lines.contains(u"227 Urakkapalkka "_s));
    EXPECT_TRUE(lines.contains(u"317 Muu  luontoisetu"_s));
    EXPECT_TRUE(lines.contains(u"359 Perusteeton etu"_s));
    EXPECT_TRUE(lines.contains(u"420 Polkupyöräedusta peritty korvaus"_s));
}

TEST(PickerSearch, TheOccupationListHoldsTheClassificationsCodesAtTheirLines) {
    const QStringList& lines = kx::payroll::ammattiluokitusLuettelo();
    ASSERT_EQ(lines.size(), 502);
    EXPECT_EQ(lines[0], u"Tilastokeskus, ammattiluokitus 2010"_s);
    const std::pair<int, const char16_t*> groups[] = {
        {2, u"0 Sotilaat"},
        {7, u"1 Johtajat"},
        {41, u"2 Erityisasiantuntijat"},
        {148, u"3 Asiantuntijat"},
        {245, u"4 Toimisto- ja asiakaspalvelutyöntekijät"},
        {278, u"5 Palvelu- ja myyntityöntekijät"},
        {330, u"6 Maanviljelijät, metsätyöntekijät ym."},
        {352, u"7 Rakennus-, korjaus- ja valmistustyöntekijät"},
        {421, u"8 Prosessi- ja kuljetustyöntekijät"},
        {465, u"9 Muut työntekijät"}};
    QStringList codes;
    int group = -1;
    for (int i = 1; i < lines.size(); ++i) {
        const auto heading = std::find_if(std::begin(groups), std::end(groups),
                                          [i](const auto& g) { return g.first == i; });
        if (heading != std::end(groups)) {
            EXPECT_EQ(lines[i], QString::fromUtf16(heading->second));
            EXPECT_TRUE(lines[i - 1].isEmpty()) << i - 1;
            group = lines[i][0].digitValue();
            continue;
        }
        if (lines[i].isEmpty()) continue;
        ASSERT_TRUE(isCodeLine(lines[i], kOccupationLines)) << i;
        EXPECT_EQ(lines[i][5], u' ') << i;
        EXPECT_GT(lines[i].size(), 7) << i;
        EXPECT_EQ(lines[i][0].digitValue(), group) << i;  // under its major group
        codes << lines[i].left(5);
    }
    EXPECT_EQ(lines.count(QString()), 10);
    ASSERT_EQ(codes.size(), 481);
    const QString expected =
        u"01100 02100 03100 11110 11121 11122 11141 11142 11200 12110 12120 12130 12190 12210 "
        u"12220 12230 13110 13120 13210 13220 13230 13240 13300 13410 13420 13430 13440 13450 "
        u"13460 13490 14110 14120 14200 14310 14390 21110 21120 21130 21140 21200 21310 21321 "
        u"21322 21330 21410 21420 21430 21440 21450 21460 21490 21510 21520 21531 21532 21610 "
        u"21620 21630 21640 21650 21660 22110 22121 22122 22211 22212 22500 22610 22620 22630 "
        u"22650 22660 22690 23101 23102 23103 23104 23105 23106 23200 23301 23302 23303 23304 "
        u"23411 23412 23420 23510 23520 23530 23540 23550 23560 23591 23592 24110 24120 24130 "
        u"24210 24220 24230 24240 24310 24320 24330 24340 25110 25120 25130 25140 25190 25210 "
        u"25220 25230 25290 26110 26120 26190 26211 26212 26220 26310 26320 26330 26340 26351 "
        u"26352 26360 26410 26421 26422 26423 26430 26510 26520 26530 26540 26550 26560 26590 "
        u"31110 31121 31122 31123 31130 31140 31150 31160 31170 31180 31190 31210 31220 31230 "
        u"31310 31320 31330 31340 31350 31390 31410 31420 31430 31510 31521 31522 31523 31530 "
        u"31540 31550 32110 32120 32130 32141 32142 32211 32212 32220 32300 32400 32510 32540 "
        u"32550 32570 32580 32591 32592 33110 33120 33130 33140 33150 33210 33220 33230 33240 "
        u"33310 33320 33330 33341 33342 33390 33410 33420 33430 33440 33510 33520 33530 33540 "
        u"33550 33590 34111 34112 34113 34121 34122 34123 34131 34139 34210 34220 34230 34310 "
        u"34320 34330 34340 34351 34359 35110 35120 35130 35140 35210 35220 41100 41200 41310 "
        u"41320 42110 42120 42130 42140 42210 42220 42230 42240 42250 42260 42270 42291 42299 "
        u"43110 43120 43130 43210 43220 43231 43239 44110 44121 44122 44130 44150 44160 44190 "
        u"51110 51120 51130 51201 51202 51310 51320 51410 51420 51510 51520 51530 51610 51631 "
        u"51632 51640 51650 51690 52110 52120 52210 52220 52230 52300 52410 52420 52430 52440 "
        u"52450 52460 52490 53111 53112 53113 53120 53211 53212 53213 53219 53221 53222 53291 "
        u"53292 53293 53294 54110 54120 54130 54140 54190 61111 61112 61120 61131 61132 61140 "
        u"61211 61212 61213 61214 61220 61230 61291 61299 61300 62100 62211 62212 62220 62240 "
        u"71110 71120 71130 71140 71150 71190 71210 71220 71230 71240 71250 71260 71270 71310 "
        u"71320 71330 72110 72120 72130 72140 72150 72210 72220 72230 72240 72310 72320 72330 "
        u"72340 73110 73120 73130 73140 73150 73160 73170 73180 73190 73210 73220 73230 74110 "
        u"74120 74130 74211 74212 74220 75110 75120 75130 75140 75150 75160 75210 75220 75230 "
        u"75310 75320 75330 75340 75350 75360 75410 75420 75430 75440 75490 81110 81120 81130 "
        u"81140 81210 81220 81310 81320 81410 81420 81430 81510 81520 81530 81540 81550 81560 "
        u"81570 81590 81600 81710 81720 81810 81821 81822 81830 81890 82110 82120 82190 83110 "
        u"83120 83210 83220 83310 83320 83410 83420 83430 83441 83442 83500 91110 91121 91122 "
        u"91123 91124 91129 91210 91220 91230 91290 92110 92120 92130 92140 92150 92160 93110 "
        u"93120 93130 93210 93290 93310 93320 93330 93340 94110 94120 95100 95200 96110 96120 "
        u"96130 96210 96220 96230 96290"_s;
    EXPECT_EQ(codes.join(u' '), expected);
    EXPECT_TRUE(lines.contains(u"01100 Upseerit"_s));
    EXPECT_TRUE(lines.contains(u"96290 Muut muualla luokittelemattomat työntekijät"_s));
}

}  // namespace

#include "payroll/window/code_pickers.h"
#include "payroll/window/frm_ammattiluokitus.h"
#include "payroll/window/frm_tulolajit.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include "register/fields/column_behaviours.h"

#include <QWidget>
#include <QLabel>

namespace {

TEST(PayrollCodeColumns, RegisterFieldsOfBothColumnsHavePickers) {
    kx::payroll::registerPayrollColumnBehaviours();
    for (const char16_t* column : {u"Tulolaji", u"TULOLAJI", u"ammattikoodi"}) {
        const kx::reg::ColumnBehaviour* b =
            kx::reg::columnBehaviour(QString::fromUtf16(column), u"PALKKALAJIT.FLD"_s);
        ASSERT_NE(b, nullptr) << QString::fromUtf16(column).toStdString();
        ASSERT_TRUE(b->controlEnter);
        EXPECT_FALSE(b->modalToo);
    }
    // Outside a register window the income-type picker leaves the key alone.
    QWidget other;
    EXPECT_FALSE(kx::reg::columnBehaviour(u"Tulolaji"_s, {})->controlEnter(&other, 0));
    kx::reg::unregisterColumnBehaviours(u"Tulolaji"_s);
    kx::reg::unregisterColumnBehaviours(u"Ammattikoodi"_s);
}

}  // namespace

namespace {

// What "Ok" hands back after the search text (or, with row >= 0, a line
// picked by the mouse).
template <class Picker>
QString chosen(const QString& typed, int row = -1) {
    Picker picker;
    picker.Text1->setText(typed);
    if (row >= 0) picker.List2->setCurrentRow(row);
    picker.Command1->click();
    return picker.tag();
}

TEST(CodeListPickers, TheTwinsSearchAndHandBackTheirLines) {
    using kx::payroll::frmAmmattiluokitus;
    using kx::payroll::frmTulolajit;
    frmAmmattiluokitus occupations;
    EXPECT_EQ(occupations.windowTitle(), u"Tilastokeskus ammattiluokitus"_s);
    EXPECT_EQ(occupations.Label1->text(), u"Hae ammatti nimellä tai numerolla"_s);
    EXPECT_EQ(occupations.Command1->text(), u"Ok"_s);
    EXPECT_EQ(occupations.List2->count(), 502);
    frmTulolajit incomeTypes;
    EXPECT_EQ(incomeTypes.windowTitle(), u"Tulorekisteri - Tulolajit"_s);
    EXPECT_EQ(incomeTypes.Label1->text(), u"Hae tulolaji nimellä tai numerolla"_s);

    EXPECT_EQ(chosen<frmAmmattiluokitus>(u"11"_s), u"01100 Upseerit"_s);
    // The title and the major groups are never found; "Ok" on one picked by
    // the mouse hands back nothing.
    EXPECT_EQ(chosen<frmAmmattiluokitus>(u"johtajat"_s),
              u"11121 Valtion keskushallinnon johtajat"_s);
    EXPECT_EQ(chosen<frmAmmattiluokitus>(u"Tilastokeskus"_s), QString());
    EXPECT_EQ(chosen<frmAmmattiluokitus>(QString(), 7), QString());
    EXPECT_EQ(chosen<frmAmmattiluokitus>(QString(), 0), QString());
    EXPECT_EQ(chosen<frmAmmattiluokitus>(QString(), 8), u"11110 Lainsäätäjät"_s);
    EXPECT_EQ(chosen<frmTulolajit>(u"aika"_s), u"201 Aikapalkka"_s);
    EXPECT_EQ(chosen<frmTulolajit>(u"30"_s), u"230 Varallaolokorvaus"_s);
    EXPECT_EQ(chosen<frmTulolajit>(QString(), 0), QString());  // the empty line

    // A text found nowhere leaves the selection; clearing the text clears it.
    frmAmmattiluokitus picker;
    picker.Text1->setText(u"upseerit"_s);
    picker.Text1->setText(u"999999"_s);
    EXPECT_EQ(picker.List2->currentItem()->text(), u"01100 Upseerit"_s);
    picker.Text1->clear();
    EXPECT_EQ(picker.List2->currentRow(), -1);
    picker.Command1->click();
    EXPECT_EQ(picker.tag(), QString());
    // The close box is no choice either, and leaves the window to its caller.
    picker.Text1->setText(u"02100"_s);
    picker.Command1->click();
    EXPECT_EQ(picker.tag(), u"02100 Aliupseerit"_s);
    if (const QByteArray shots = qgetenv("KX_SCREENSHOT_DIR"); !shots.isEmpty()) {
        picker.Text1->setText(u"sairaanhoitajat"_s);
        picker.show();
        picker.grab().save(QString::fromLocal8Bit(shots) + u"/ammattiluokitus.png"_s);
    }
    picker.show();
    picker.close();
    EXPECT_EQ(picker.tag(), QString());
}

}  // namespace
