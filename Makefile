# Entry points. `make demo` builds the project (and will run the demo);
# `make test` installs what is missing, builds both flavours and runs all tests.
.PHONY: demo test fuzz clean distclean

demo:
	bash scripts/demo.sh

test:
	bash scripts/test.sh

# Runs every fuzz target for FUZZ_SECONDS each (default 60), one after the other.
FUZZ_SECONDS ?= 60
fuzz:
	bash scripts/fuzz.sh $(FUZZ_SECONDS)

# Build trees (including the Wine prefix under build/win32).
clean:
	rm -rf build

# Also the bootstrap's cross-built dependencies (they are rebuilt by the next run).
distclean: clean
	rm -rf .deps
