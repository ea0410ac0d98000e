#pragma once

// The standard pay types a new payroll company starts with, read from the
// shipped text "payroll/palkkalajit.txt": monthly and hourly pay, overtime,
// holiday pay, the common benefits and the travel allowances, each with its
// income type, so that the first pay can be paid without typing pay types.

#include "platform/db/database.h"

#include <QString>
#include <vector>

namespace kx::payroll::inputs {

struct ShippedPayType {
    QString nro, name, verollisuus, laskentatapa, laskentaperuste, kta1, tulolaji;
};

// The pay types of the text: one a line, seven fields separated by ";";
// lines beginning with "[" are notes, and empty lines and lines without a
// number are passed over.
std::vector<ShippedPayType> readShippedPayTypes(const QString& text);

// The shipped text's path among the program's data.
QString shippedPayTypesPath();

// Writes the shipped pay types into a company that has none, in one
// transaction; a company with pay types of its own is left as it is. The
// number of pay types written.
int writeStarterPayTypes(platform::db::Database& db);

}  // namespace kx::payroll::inputs
