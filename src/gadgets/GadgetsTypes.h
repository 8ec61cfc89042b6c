/*
 * Declares the call that adds the gadget components to the type registry.
 */
#pragma once
namespace miasto {
void registerGadgetsTypes();
}
