// The panel that describes the selected item: its name, short description and description, or
// the defaults when nothing is selected. A sellable item's short description is its price; the
// panel keeps the last one it showed in _ItemPrice, one value for every panel, which a sale pays.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class InventoryItem;
class Text;

class InventoryDetails : public Component {
public:
    std::string TargetInventoryName = "MainInventory";
    Ref<Text> Title, ShortDescription, Description, Quantity;
    std::string DefaultTitle, DefaultShortDescription, DefaultDescription, DefaultQuantity;
    static inline int _ItemPrice = 0;

    void start() override;
    void FillDetailsFields(InventoryItem* item);  // none fills the defaults
    void FillDetailsFieldsWithDefaults();
    int ItemPrice() const { return _ItemPrice; }
    // The whole number a price text holds: optional spaces and sign, decimal digits, within 32 bits.
    // Anything else reads 0.
    static int ParsePrice(const std::string& text);

    static void reflect(Reflector<InventoryDetails>& r) {
        r.field(FIELD(TargetInventoryName)).field(FIELD(Title)).field(FIELD(ShortDescription))
         .field(FIELD(Description)).field(FIELD(Quantity)).field(FIELD(DefaultTitle))
         .field(FIELD(DefaultShortDescription)).field(FIELD(DefaultDescription)).field(FIELD(DefaultQuantity))
         .op(OP(FillDetailsFieldsWithDefaults));
    }
};

}  // namespace miasto
