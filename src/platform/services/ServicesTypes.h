/*
 * Declares the call that registers the service screens' component types.
 */
#pragma once
namespace miasto {
void registerServicesTypes();
}
