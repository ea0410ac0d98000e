// Numbers a formula cannot hold, digits that are no digits, and the written
// form of a tree. A literal too long for the number types, or a product that
// overflowed, used to end the report with Error 6 and no place; a digit of
// another script ("1٣") was read as a digit; and describe() wrote trees the
// parser could not read back (exponents, a field named by blanks).

#include "db_test_support.h"
#include "platform/report/formula_syntax.h"
#include "report_test_support.h"

#include <cstring>
#include <random>

using namespace kx::platform;
using namespace kx::platform::report;
using kx::test::TempFolder;

namespace {

// Formulas are tested from two sides: as a printed report, where each either gives a value or
// fails with its place, and as bare trees written out and read back. For the first, the fixture
// makes a one-row database, and value() wraps a formula in a small definition, runs it and returns
// the printed cell. For the second, TreeMaker builds random trees, describe() writes them,
// parseFormula() reads them, and sameTree() compares the result. TreeMaker must keep to trees the
// parser can produce, or the comparison fails for reasons that have nothing to do with describe().
class FormulaProblems : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = kx::test::makeDatabase(folder_, QStringLiteral("kaavat.mdb"),
                                       {QStringLiteral("CREATE TABLE [T] ([ID] LONG, [A] LONG)"),
                                        QStringLiteral("INSERT INTO [T] VALUES (1, 7)")});
        db_ = db::Database::open(path_);
    }
    // Errors of opening and of running both leave this function, so a caller that wraps it in
    // errorOf need not know at which stage a formula is refused.
    TabularCell value(const QString& formula) {
        Report r = kx::test::openDefinition(
            folder_, QStringLiteral("KAAVA.RPT"),
            QStringLiteral("kxreport 1\n[data]\nfrom = T\n[formulas]\nF = %1\n"
                           "[detail]\nfield x=0 w=10 : {@F}\n")
                .arg(formula));
        auto doc = run(r, kx::test::contextFor(db_));
        return doc->rows().at(0).cells.at(0);
    }
    // Members are destroyed in reverse order, so db_ goes before the folder that holds its file.
    TempFolder folder_;
    QString path_;
    db::Database db_;
};

struct Problem {
    QString formula;
    int column;        // on line 1; 0 when the formula is no problem
    const char* says;  // part of the problem's text, or the value printed
};

}  // namespace

TEST_F(FormulaProblems, TableOfTextsAndTheirProblems) {
    // An exact number is a 64-bit count of ten-thousandths and ends near 922337203685477.58. So
    // 922337203685477 is still exact and its square overflows, while 999999999999999 is read as a
    // real. An overflow is placed at the start of the product: column 5 in "1 + 500000000000.5 *
    // ...". 1e400 and the 400 nines exceed even a double.
    const Problem cases[] = {
        {QString::fromUtf8("1٣"), 2, "'٣' ei kuulu kaavaan"},
        {QString::fromUtf8("１２ + 1"), 1, "'１' ei kuulu kaavaan"},
        {QString::fromUtf8("{T.A} + ٣"), 9, "ei kuulu kaavaan"},
        {QString(400, u'9'), 1, "on liian suuri tai pitkä"},
        {QStringLiteral("{T.A} + 1e400"), 9, "luku 1e400 on liian suuri tai pitkä"},
        {QStringLiteral("922337203685477 * 922337203685477"), 1, "ylivuoto"},
        {QStringLiteral("1 + 500000000000.5 * 500000000000.5"), 5, "ylivuoto"},
        {QStringLiteral("{T. }"), 1, "{Taulu.Kenttä}"},
        {QStringLiteral("{ .A}"), 1, "{Taulu.Kenttä}"},
        // What is no problem: a literal beyond the exact numbers is real,
        // and an exponent is read.
        {QStringLiteral("999999999999999 > 1"), 0, "True"},
        {QStringLiteral("1e3 = 1000"), 0, "True"},
        {QStringLiteral("2.5E-1 * 4 = 1"), 0, "True"},
    };
    for (const Problem& c : cases) {
        // Cut to 60 characters, or the literal of 400 digits would fill the trace.
        SCOPED_TRACE(c.formula.left(60).toStdString());
        if (c.column == 0) {
            EXPECT_EQ(value(c.formula).text, QString::fromUtf8(c.says));
            continue;
        }
        QString text;
        EXPECT_EQ(kx::test::errorOf([&] { value(c.formula); }, &text), reporterr::FormulaError);
        EXPECT_TRUE(text.contains(QStringLiteral("KAAVA.RPT"))) << text.toStdString();
        // The colon ends the number: without it, "sarake 1" would also be found in "sarake 18".
        // The expected words are Finnish, as this test selects no other language.
        EXPECT_TRUE(text.contains(QStringLiteral("rivi 1, sarake %1:").arg(c.column)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
    }
}

namespace {

// Trees as the parser makes them, at random: literals it can read, names it
// takes, every kind of node.
class TreeMaker {
  public:
    explicit TreeMaker(unsigned seed) : random_(seed) {}

    // At depth 0 the choice is limited to kinds 0 to 6, which have no children. The other kinds
    // call tree() with a smaller depth, so the recursion ends.
    NodePtr tree(int depth) {
        auto n = std::make_shared<Node>();
        const int kind = depth <= 0 ? pick(0, 6) : pick(0, 15);
        switch (kind) {
            case 0:
                n->kind = NodeKind::Number;
                if (pick(0, 2) == 0) {
                    // Numbers are made zero or positive here, both real and exact. A minus sign is
                    // a Negate node around the number.
                    n->isReal = true;
                    n->real = realValue();
                } else {
                    n->integral = pick(0, 1) == 0;
                    const std::int64_t units = pick(0, 1) ? pick(0, 99) : pick(0, 1999999999);
                    const std::int64_t fraction = n->integral ? 0 : pick(0, 9999);
                    // The raw value counts ten-thousandths: 12 units with the fraction 3400 give
                    // 123400, that is 12.34. A fraction of 0 without the integral flag is a whole
                    // number written with decimals, which must not come back as a plain 12.
                    n->exact = Money::fromRaw(units * Money::kScale + fraction);
                }
                break;
            case 1:
                n->kind = NodeKind::String;
                // The letters include both quotes, a line break and braces, which have a meaning
                // in formulas. The text may also be empty.
                n->text = text(QStringLiteral("ab 'ä\"\n{}"), 0, 6);
                break;
            case 2:
                n->kind = NodeKind::Boolean;
                // For a Boolean node, integral holds the truth value itself, not the way a number
                // was written.
                n->integral = pick(0, 1) == 1;
                break;
            case 3:
                n->kind = NodeKind::Null;
                break;
            case 4:
                n->kind = NodeKind::Field;
                n->table = name(QStringLiteral("Tä b"));
                n->field = name(QStringLiteral("Fö .x"));
                break;
            case 5:
                n->kind = NodeKind::FormulaRef;
                // Unlike table and field names, a formula's name may begin or end with a blank,
                // and the blank must survive the round trip.
                n->text = u'x' + text(QStringLiteral("ab @."), 0, 4);
                if (pick(0, 1)) n->text.prepend(u' ');
                break;
            case 6: {
                n->kind = NodeKind::Special;
                static const QString specials[] = {QStringLiteral("pagenumber"),
                                                   QStringLiteral("totalpagecount"),
                                                   QStringLiteral("printdate")};
                // Spelt as the parser stores them, since sameTree compares texts exactly.
                n->text = specials[pick(0, 2)];
                break;
            }
            case 7:
                n->kind = NodeKind::Call;
                // The leading f keeps the digit 1 from starting the name, and the letters after it
                // cannot spell a keyword such as false. These functions need not exist: parsing
                // alone does not look them up.
                n->text = QStringLiteral("f") + text(QStringLiteral("abä_1"), 0, 4);
                for (int i = pick(0, 3); i > 0; --i) n->args.push_back(tree(depth - 1));
                break;
            case 8:
                n->kind = NodeKind::Negate;
                n->args.push_back(tree(depth - 1));
                break;
            case 9:
                n->kind = NodeKind::Not;
                n->args.push_back(tree(depth - 1));
                break;
            case 10:
            case 11:
                n->kind = kind == 10 ? NodeKind::And : NodeKind::Or;
                // A braced list is evaluated from left to right, so the random draws of the two
                // subtrees come in a fixed order.
                n->args = {tree(depth - 1), tree(depth - 1)};
                break;
            case 12: {
                n->kind = NodeKind::Compare;
                static const char* ops[] = {"=", "<>", "<", ">", "<=", ">="};
                n->text = QLatin1String(ops[pick(0, 5)]);
                n->args = {tree(depth - 1), tree(depth - 1)};
                break;
            }
            case 13: {
                n->kind = NodeKind::Arithmetic;
                static const char* ops[] = {"+", "-", "&", "*", "/"};
                n->text = QLatin1String(ops[pick(0, 4)]);
                n->args = {tree(depth - 1), tree(depth - 1)};
                break;
            }
            case 14:
                n->kind = NodeKind::In;
                n->negated = pick(0, 1) == 1;
                // The first child is the value looked for and the rest are the list, which may be
                // empty.
                n->args.push_back(tree(depth - 1));
                for (int i = pick(0, 3); i > 0; --i) n->args.push_back(tree(depth - 1));
                break;
            default:
                n->kind = NodeKind::If;
                n->args = {tree(depth - 1), tree(depth - 1), tree(depth - 1)};
                break;
        }
        return n;
    }

  private:
    // Both ends are included, so pick(0, 3) has four outcomes.
    std::int64_t pick(std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random_);
    }
    double realValue() {
        switch (pick(0, 3)) {
            case 0:
                return 0.0;
            case 1:
                // At most 52 bits, scaled by 2^-1000 to 2^900, stay among the normal doubles:
                // never zero, never infinite. The sevenths in the next case mostly have no short
                // decimal form, so digits lost in writing would show.
                return std::ldexp(double(pick(1, (std::int64_t(1) << 52) - 1)),
                                  int(pick(-1000, 900)));
            case 2:
                return double(pick(0, 1000000)) / 7.0;
            default:
                return std::uniform_real_distribution<double>(0, 1e300)(random_);
        }
    }
    QString text(const QString& letters, int min, int max) {
        QString out;
        for (int i = int(pick(min, max)); i > 0; --i)
            out += letters[int(pick(0, letters.size() - 1))];
        return out;
    }
    // A name with blanks and dots inside but not at its ends.
    QString name(const QString& inner) { return u'N' + text(inner, 0, 5) + u'z'; }
    std::mt19937 random_;
};

// Two trees alike in everything but where their text stood.
bool sameTree(const NodePtr& a, const NodePtr& b, QString* why) {
    // Null trees are settled first, because the comparison below reads through both pointers.
    if (!a || !b) return !a && !b;
    // The reals are compared by their bytes, so a difference in the last bit counts, as does 0.0
    // against -0.0. The number of children is compared here too, which lets the loop below index
    // both lists.
    const bool same = a->kind == b->kind && a->text == b->text && a->table == b->table &&
                      a->field == b->field && a->exact == b->exact && a->isReal == b->isReal &&
                      std::memcmp(&a->real, &b->real, sizeof(double)) == 0 &&
                      a->integral == b->integral && a->negated == b->negated &&
                      a->args.size() == b->args.size();
    if (!same) {
        *why = describe(a) + QStringLiteral("  <>  ") + describe(b);
        return false;
    }
    for (size_t i = 0; i < a->args.size(); ++i)
        if (!sameTree(a->args[i], b->args[i], why)) return false;
    return true;
}

}  // namespace

TEST(FormulaDescribe, EveryTreeIsWrittenAsTextThatParsesBackToIt) {
    // The fixed seed makes the same sequence of trees on each run with the same standard library,
    // so a failure can be repeated.
    TreeMaker maker(20261217);
    for (int i = 0; i < 400; ++i) {
        // Depths 0 to 4 in turn, 80 trees of each.
        const NodePtr tree = maker.tree(i % 5);
        const QString written = describe(tree);
        NodePtr again;
        try {
            // A text the parser refuses is recorded as a failure together with that text, and the
            // loop goes on with the next tree.
            again = parseFormula(written);
        } catch (const FormulaProblem& p) {
            ADD_FAILURE() << written.toStdString() << ": " << p.message().toStdString();
            continue;
        }
        QString why;
        EXPECT_TRUE(sameTree(tree, again, &why)) << written.toStdString() << "\n"
                                                 << why.toStdString();
    }
}

TEST(FormulaDescribe, RealsAndWholeNumbersWrittenWithDecimalsKeepTheirKind) {
    EXPECT_EQ(describe(parseFormula(QStringLiteral("5.0"))), QStringLiteral("5.0"));
    EXPECT_EQ(describe(parseFormula(QStringLiteral("5"))), QStringLiteral("5"));
    // The digits as written decide: 0.125 would fit in four decimals, but five were given, and the
    // number comes back in the exponent form of a real.
    EXPECT_EQ(describe(parseFormula(QStringLiteral("0.12500"))), QStringLiteral("1.25000e-01"));
    EXPECT_EQ(describe(parseFormula(QStringLiteral("1e20"))), QStringLiteral("1.00000e+20"));
}
