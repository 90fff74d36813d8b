#include "writing/spelling/dictionaries.h"

#include <exception>
#include <span>
#include <spanstream>

#include <nuspell/dictionary.hxx>

#include "base/log.h"
#include "writing/spelling/builtin_dictionaries.h"

namespace wrenmoor {

namespace {

constexpr std::string_view kLogTarget = "wrenmoor_lib::writing::spelling";

class NuspellChecker : public SpellChecker {
 public:
  explicit NuspellChecker(nuspell::Dictionary dictionary) : dictionary_(std::move(dictionary)) {}
  bool accepts(std::string_view word) const override { return dictionary_.spell(word); }
  void suggest(std::string_view word, std::vector<std::string>& out) const override {
    dictionary_.suggest(word, out);
  }

 private:
  nuspell::Dictionary dictionary_;
};

}  // namespace

CheckerResult make_hunspell_checker(std::string_view aff, std::string_view dic) {
  // Read in place from the compiled-in bytes: no copy of the word list.
  std::ispanstream aff_stream(std::span<const char>(aff.data(), aff.size()));
  std::ispanstream dic_stream(std::span<const char>(dic.data(), dic.size()));
  try {
    nuspell::Dictionary dictionary;
    dictionary.load_aff_dic(aff_stream, dic_stream);
    return std::make_unique<NuspellChecker>(std::move(dictionary));
  } catch (const std::exception& error) {
    return std::unexpected(std::string(error.what()));
  }
}

DictionarySlots::DictionarySlots(Loader loader) : loader_(std::move(loader)) {}

const SpellChecker* DictionarySlots::load_dictionary(SpellLanguage language) {
  Slot& slot = slots_[static_cast<std::size_t>(language)];
  std::call_once(slot.once, [&] {
    CheckerResult loaded = [&]() -> CheckerResult {
      try {
        return loader_(language);
      } catch (const std::exception& error) {
        return std::unexpected(std::string(error.what()));
      }
    }();
    if (loaded && *loaded) {
      slot.checker = std::move(*loaded);
      return;
    }
    log::target(kLogTarget).error("could not load the {} dictionary: {}", spell_language_code(language),
                                  loaded ? std::string("no checker") : loaded.error());
  });
  return slot.checker.get();
}

SuggestionService& DictionarySlots::suggestions() {
  std::call_once(suggestions_once_, [this] { suggestions_ = std::make_unique<SuggestionService>(); });
  return *suggestions_;
}

DictionarySlots& builtin_dictionaries() {
  static DictionarySlots slots([](SpellLanguage language) {
    const DictionaryTexts texts = builtin_dictionary_texts(language);
    return make_hunspell_checker(texts.aff, texts.dic);
  });
  return slots;
}

}  // namespace wrenmoor
