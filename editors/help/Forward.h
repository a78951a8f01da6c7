#pragma once

class PPageHelp;
