/*
 * Defines the defaulted destructor of CardInterface outside the class body.
 */
#include "game/book/CardInterface.h"

CardInterface::~CardInterface() = default;
