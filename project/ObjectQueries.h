#pragma once
#include "core/formats/Forward.h"
#include "core/text/SString.h"

// Questions about one object asset that need nothing but its object in the
// document; they make and change nothing. Anything but an object gives the
// neutral result.

// The anchor point "x", "y" of the object's settings; out is 0, 0 first and
// stays so when the answer is false.
bool GetObjectPosition(const SJsonObj* object, int out[2]);
// True when one of the object's own animations turns it (a "turning" direction).
bool HasTurningAnim(const SJsonObj* object);
// The name of the object whose animations and sub-objects this one shows;
// empty when it shows its own.
SString GetObjectClone(const SJsonObj* object);
