// The pickers' searches: the pay-type jump search by the first characters of
// the number, the income-type list's search by any part of a line, and the
// shipped income-type list holding exactly the register's codes in order.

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

}  // namespace

#include "payroll/window/code_pickers.h"
#include "register/fields/column_behaviours.h"

#include <QWidget>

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
