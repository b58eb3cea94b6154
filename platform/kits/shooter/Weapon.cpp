#include "platform/kits/shooter/Weapon.h"

#include "platform/engine/ClassBuilder.h"

using fl::kits::Weapon;

FL_CLASS(Weapon, "Weapon") { c.field("owned", &Weapon::owned).field("weaponName", &Weapon::weaponName); }
