#pragma once
// Placeholder for the registry wrapper until the settings unit lands.

class TRegSetEx {};
