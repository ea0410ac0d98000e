#include "register/actions/definition_actions.h"

#include "register/actions/invoice_actions.h"
#include "register/actions/table_actions.h"

#include <map>

namespace kx::reg {

namespace {

struct Registry {
    bool installed = false;
    std::map<QString, DefinitionActions> entries;  // by the upper-cased name
};

Registry& registry() {
    static Registry r;
    return r;
}

// The program's own entries, each area adding its definitions.
void installOwnEntries() {
    Registry& r = registry();
    if (r.installed) return;
    r.installed = true;
    addInvoiceDefinitionActions();
    addTableDefinitionActions();
}

}  // namespace

void addDefinitionActions(const QString& definition, DefinitionActions actions) {
    installOwnEntries();
    DefinitionActions& entry = registry().entries[definition.toUpper()];
    for (auto it = actions.buttons.cbegin(); it != actions.buttons.cend(); ++it)
        entry.buttons.insert(it.key().toLower(), it.value());
    for (const QString& key : actions.shownButtons)
        if (!entry.shownButtons.contains(key, Qt::CaseInsensitive)) entry.shownButtons << key;
    if (actions.newRecord) entry.newRecord = std::move(actions.newRecord);
    if (actions.firstRecord) entry.firstRecord = std::move(actions.firstRecord);
    entry.deleteCascades += actions.deleteCascades;
    entry.beforeRead += actions.beforeRead;
    entry.onOpen += actions.onOpen;
    entry.mayWrite += actions.mayWrite;
    entry.beforeWrite += actions.beforeWrite;
    entry.afterWrite += actions.afterWrite;
    entry.afterDelete += actions.afterDelete;
}

const DefinitionActions& definitionActions(const QString& definition) {
    installOwnEntries();
    static const DefinitionActions none;
    const auto& entries = registry().entries;
    const auto it = entries.find(definition.toUpper());
    return it == entries.end() ? none : it->second;
}

const std::function<void(RegisterWindow&)>* definitionButton(const QString& definition,
                                                             const QString& key) {
    const DefinitionActions& entry = definitionActions(definition);
    const auto it = entry.buttons.constFind(key.toLower());
    return it == entry.buttons.cend() ? nullptr : &it.value();
}

void resetDefinitionActions() {
    registry().entries.clear();
    registry().installed = false;
}

}  // namespace kx::reg
