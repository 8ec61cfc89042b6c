/*
 * Writes an item's texts, or the default ones, into the panel and parses the short description as
 * a price on the way. The price lands in the static _ItemPrice, which Inventory::DestroyItem()
 * reads, so the order of showing and selling decides what is paid. Starting a panel fills the
 * defaults and so replaces that shared price too.
 */
#include "platform/framework/InventoryDetails.h"

#include <cctype>
#include <climits>

#include "platform/framework/InventoryItem.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Scene.h"
#include "platform/store/ProfileKeys.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiElements.h"

namespace miasto {

void InventoryDetails::reflect(Reflector<InventoryDetails>& r) {
    r.field(FIELD(TargetInventoryName))
        .field(FIELD(Title))
        .field(FIELD(ShortDescription))
        .field(FIELD(Description))
        .field(FIELD(Quantity))
        .field(FIELD(DefaultTitle))
        .field(FIELD(DefaultShortDescription))
        .field(FIELD(DefaultDescription))
        .field(FIELD(DefaultQuantity))
        .op(OP(FillDetailsFieldsWithDefaults));
}

// " -25 " gives -25, while "25 x", a lone sign and an empty text give 0.
int InventoryDetails::ParsePrice(const std::string& text) {
    size_t i = 0, n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const size_t digits = i;
    int64_t value = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
        value = value * 10 + (text[i++] - '0');
        // Checking after each digit keeps a long number from overflowing value. The limit is one
        // above INT32_MAX so that the digits of -2147483648 get through; the same digits without a
        // minus are turned down by the range check below.
        if (value > int64_t(INT32_MAX) + 1) return 0;
    }
    if (i == digits) return 0;
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i != n) return 0;
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return 0;
    return int(value);
}

void InventoryDetails::start() { FillDetailsFieldsWithDefaults(); }

namespace {
// A text field that is not set is skipped, so a panel may have only some of them.
void put(const Ref<Text>& t, const std::string& s) {
    if (Text* text = t.get()) text->text = s;
}
}  // namespace

void InventoryDetails::FillDetailsFields(InventoryItem* item) {
    if (!item) return FillDetailsFieldsWithDefaults();
    put(Title, item->ItemName);
    put(ShortDescription, item->ShortDescription);
    put(Description, item->Description);
    // A single item shows no number.
    put(Quantity, item->Quantity > 1 ? std::to_string(item->Quantity) : "");
    _ItemPrice = ParsePrice(item->ShortDescription);
}

void InventoryDetails::FillDetailsFieldsWithDefaults() {
    put(Title, DefaultTitle);
    put(ShortDescription, DefaultShortDescription);
    put(Description, DefaultDescription);
    put(Quantity, DefaultQuantity);
    _ItemPrice = ParsePrice(DefaultShortDescription);
    // Only the defaults write the price to the store; FillDetailsFields() changes just the shared
    // value.
    if (SettingsStore* store = services().store) store->setInt(ProfileKeys::ItemPrice, _ItemPrice);
}

}  // namespace miasto
