#include "platform/db/jet_parser.h"

#include "platform/db/jet_diagnostics.h"

#include <QHash>

namespace kx::platform::db::jet {

namespace {

enum class SizeRule { None, TextSize, Ignored };

struct TypeName {
    JetType type;
    SizeRule size;
};

const QHash<QString, TypeName>& typeNames() {
    static const QHash<QString, TypeName> names = [] {
        QHash<QString, TypeName> h;
        auto add = [&h](std::initializer_list<const char*> words, JetType t, SizeRule s) {
            for (const char* w : words) h.insert(QString::fromLatin1(w), {t, s});
        };
        add({"BIT", "YESNO", "BOOLEAN", "LOGICAL", "LOGICAL1"}, JetType::Boolean, SizeRule::None);
        add({"BYTE", "TINYINT", "INTEGER1"}, JetType::Byte, SizeRule::None);
        add({"SHORT", "SMALLINT", "INTEGER2"}, JetType::Integer, SizeRule::None);
        add({"LONG", "INT", "INTEGER", "INTEGER4"}, JetType::Long, SizeRule::None);
        // COUNTER(seed, increment): the engine numbers from 1 by 1.
        add({"COUNTER", "AUTOINCREMENT"}, JetType::Counter, SizeRule::Ignored);
        add({"CURRENCY", "MONEY"}, JetType::Currency, SizeRule::None);
        add({"SINGLE", "REAL", "FLOAT4", "IEEESINGLE"}, JetType::Single, SizeRule::None);
        add({"DOUBLE", "FLOAT", "FLOAT8", "IEEEDOUBLE", "NUMBER", "NUMERIC"}, JetType::Double,
            SizeRule::Ignored);
        add({"DATETIME", "DATE", "TIME", "TIMESTAMP"}, JetType::DateTime, SizeRule::None);
        add({"TEXT", "VARCHAR", "CHAR", "CHARACTER", "STRING", "ALPHANUMERIC"}, JetType::Text,
            SizeRule::TextSize);
        add({"MEMO", "LONGTEXT", "LONGCHAR", "NOTE", "HYPERLINK"}, JetType::Memo, SizeRule::None);
        add({"LONGBINARY", "OLEOBJECT", "BINARY", "VARBINARY", "IMAGE", "GENERAL"}, JetType::Binary,
            SizeRule::Ignored);
        return h;
    }();
    return names;
}

constexpr int kMaxTextSize = 255;
constexpr int kDefaultTextSize = 255;

}  // namespace

QStringList Parser::nameList() {
    expectSymbol(u"(");
    QStringList names;
    do {
        names << nameToken();
    } while (acceptSymbol(u","));
    expectSymbol(u")");
    return names;
}

ColumnType Parser::columnType() {
    const Token& t = peek();
    if (t.type != TokenType::Word)
        failHere(QStringLiteral("odotettiin kentän tietotyyppiä"),
                 QStringLiteral("a field type expected"));
    ColumnType ct;
    ct.name = t.text.toUpper();
    auto found = typeNames().constFind(ct.name);
    if (found == typeNames().constEnd())
        fail(jeterr::SyntaxInFieldDefinition,
             QStringLiteral("tuntematon tietotyyppi %1").arg(t.text),
             QStringLiteral("unknown field type %1").arg(t.text));
    next();
    ct.type = found->type;
    if (ct.type == JetType::Double && acceptWord(u"PRECISION"))
        ct.name += QStringLiteral(" PRECISION");
    if (peek().isSymbol(u"(")) {
        if (found->size == SizeRule::None)
            fail(jeterr::SyntaxInFieldDefinition,
                 QStringLiteral("tietotyypille %1 ei anneta kokoa").arg(ct.name),
                 QStringLiteral("the field type %1 takes no size").arg(ct.name));
        next();
        auto number = [this]() {
            if (peek().type != TokenType::Number || peek().text.contains(u'.'))
                failHere(QStringLiteral("odotettiin kokonaislukua"),
                         QStringLiteral("a whole number expected"));
            bool ok = false;
            int v = next().text.toInt(&ok);
            if (!ok)
                failHere(QStringLiteral("liian suuri luku"), QStringLiteral("number too large"));
            return v;
        };
        ct.size = number();
        if (acceptSymbol(u",")) ct.scale = number();
        expectSymbol(u")");
    }
    if (found->size == SizeRule::TextSize) {
        if (!ct.size) ct.size = kDefaultTextSize;
        if (*ct.size < 1 || *ct.size > kMaxTextSize || ct.scale)
            fail(jeterr::SyntaxInFieldDefinition,
                 QStringLiteral("tekstikentän koko %1 ei ole välillä 1-255").arg(*ct.size),
                 QStringLiteral("the text field size %1 is not within 1-255").arg(*ct.size));
    } else if (found->size == SizeRule::Ignored) {
        ct.size.reset();
        ct.scale.reset();
    }
    return ct;
}

ColumnDefinition Parser::columnDefinition() {
    ColumnDefinition c;
    c.name = nameToken();
    c.type = columnType();
    for (;;) {
        if (acceptWord(u"NOT")) {
            expectWord(u"NULL");
            c.notNull = true;
        } else if (acceptWord(u"NULL")) {
        } else if (acceptWord(u"DEFAULT")) {
            c.defaultValue = level(ConcatLevel);  // a value: stops before NOT NULL and the like
        } else if (acceptWord(u"WITH")) {
            // Jet's text compression has no meaning for the engines.
            if (!acceptWord(u"COMPRESSION") && !acceptWord(u"COMP")) unexpected();
        } else if (peek().isWord(u"CONSTRAINT") || peek().isWord(u"PRIMARY") ||
                   peek().isWord(u"UNIQUE") || peek().isWord(u"REFERENCES")) {
            if (acceptWord(u"CONSTRAINT")) c.constraintName = nameToken();
            if (acceptWord(u"PRIMARY")) {
                expectWord(u"KEY");
                c.primaryKey = true;
            } else if (acceptWord(u"UNIQUE")) {
                c.unique = true;
            } else if (acceptWord(u"REFERENCES")) {
                c.referencesTable = nameToken();
                if (peek().isSymbol(u"(")) c.referencesColumns = nameList();
            } else {
                unexpected();
            }
        } else {
            break;
        }
    }
    return c;
}

TableConstraint Parser::tableConstraint(const QString& name) {
    TableConstraint k;
    k.name = name;
    if (acceptWord(u"PRIMARY")) {
        expectWord(u"KEY");
        k.kind = TableConstraint::Kind::PrimaryKey;
        k.columns = nameList();
    } else if (acceptWord(u"UNIQUE")) {
        k.kind = TableConstraint::Kind::Unique;
        k.columns = nameList();
    } else if (acceptWord(u"FOREIGN")) {
        expectWord(u"KEY");
        k.kind = TableConstraint::Kind::ForeignKey;
        k.columns = nameList();
        expectWord(u"REFERENCES");
        k.referencesTable = nameToken();
        if (peek().isSymbol(u"(")) k.referencesColumns = nameList();
    } else {
        failHere(QStringLiteral("odotettiin PRIMARY KEY, UNIQUE tai FOREIGN KEY"),
                 QStringLiteral("PRIMARY KEY, UNIQUE or FOREIGN KEY expected"));
    }
    return k;
}

QString Parser::createStatement() {
    expectWord(u"CREATE");
    bool unique = acceptWord(u"UNIQUE");
    if (unique || peek().isWord(u"INDEX")) {
        expectWord(u"INDEX");
        CreateIndexStatement s;
        s.unique = unique;
        s.name = nameToken();
        expectWord(u"ON");
        s.table = nameToken();
        expectSymbol(u"(");
        do {
            IndexColumn c;
            c.name = nameToken();
            if (acceptWord(u"DESC")) {
                c.descending = true;
            } else {
                acceptWord(u"ASC");
            }
            s.columns.push_back(c);
        } while (acceptSymbol(u","));
        expectSymbol(u")");
        if (acceptWord(u"WITH")) {
            for (;;) {
                if (acceptWord(u"PRIMARY")) {
                    s.primary = true;
                } else if (acceptWord(u"DISALLOW")) {
                    expectWord(u"NULL");
                    s.disallowNull = true;
                } else if (acceptWord(u"IGNORE")) {
                    expectWord(u"NULL");
                    s.ignoreNull = true;
                } else {
                    break;
                }
            }
        }
        return dialect_.createIndex(s);
    }
    if (!peek().isWord(u"TABLE"))
        fail(jeterr::InvalidStatement,
             QStringLiteral("CREATE-sanan jäljessä pitää olla TABLE tai INDEX"),
             QStringLiteral("CREATE must be followed by TABLE or INDEX"));
    next();
    errorNumber_ = jeterr::SyntaxInCreateTable;
    CreateTableStatement s;
    s.table = nameToken();
    expectSymbol(u"(");
    do {
        if (acceptWord(u"CONSTRAINT")) {
            QString name = nameToken();
            s.constraints.push_back(tableConstraint(name));
        } else if (peek().isWord(u"PRIMARY") || peek().isWord(u"UNIQUE") ||
                   peek().isWord(u"FOREIGN")) {
            s.constraints.push_back(tableConstraint(QString()));
        } else {
            s.columns.push_back(columnDefinition());
        }
    } while (acceptSymbol(u","));
    expectSymbol(u")");
    if (s.columns.empty())
        failHere(QStringLiteral("taululla ei ole kenttiä"),
                 QStringLiteral("the table has no fields"));
    return dialect_.createTable(s);
}

QString Parser::alterStatement() {
    expectWord(u"ALTER");
    expectWord(u"TABLE");
    errorNumber_ = jeterr::SyntaxInAlterTable;
    AlterTableStatement s;
    s.table = nameToken();
    if (acceptWord(u"ADD")) {
        if (acceptWord(u"CONSTRAINT")) {
            s.action = AlterTableStatement::Action::AddConstraint;
            QString name = nameToken();
            s.constraint = tableConstraint(name);
        } else if (peek().isWord(u"PRIMARY") || peek().isWord(u"UNIQUE") ||
                   peek().isWord(u"FOREIGN")) {
            s.action = AlterTableStatement::Action::AddConstraint;
            s.constraint = tableConstraint(QString());
        } else {
            acceptWord(u"COLUMN");
            s.action = AlterTableStatement::Action::AddColumn;
            s.column = columnDefinition();
        }
    } else if (acceptWord(u"ALTER")) {
        acceptWord(u"COLUMN");
        s.action = AlterTableStatement::Action::AlterColumn;
        s.column = columnDefinition();
    } else if (acceptWord(u"DROP")) {
        if (acceptWord(u"CONSTRAINT")) {
            s.action = AlterTableStatement::Action::DropConstraint;
        } else {
            acceptWord(u"COLUMN");
            s.action = AlterTableStatement::Action::DropColumn;
        }
        s.name = nameToken();
    } else {
        failHere(QStringLiteral("odotettiin ADD, ALTER tai DROP"),
                 QStringLiteral("ADD, ALTER or DROP expected"));
    }
    return dialect_.alterTable(s);
}

QString Parser::dropStatement() {
    expectWord(u"DROP");
    errorNumber_ = jeterr::SyntaxInDrop;
    DropStatement s;
    if (acceptWord(u"INDEX")) {
        s.index = true;
    } else if (!acceptWord(u"TABLE")) {
        failHere(QStringLiteral("odotettiin TABLE tai INDEX"),
                 QStringLiteral("TABLE or INDEX expected"));
    }
    if (peek().isWord(u"IF") && peek(1).isWord(u"EXISTS")) {
        next();
        next();
        s.ifExists = true;
    }
    s.name = nameToken();
    if (s.index && acceptWord(u"ON")) s.table = nameToken();
    return dialect_.drop(s);
}

}  // namespace kx::platform::db::jet
