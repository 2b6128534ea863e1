// Unit tests of store logic run against fake-indexeddb; component tests opt into jsdom
// with a `// @vitest-environment jsdom` line at the top of the file.
import 'fake-indexeddb/auto';
