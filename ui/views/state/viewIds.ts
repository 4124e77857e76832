export type ViewId =
  'front_page' | 'news' | 'changelog' | 'downloads' | 'editor' | 'test_setup' | 'player_view';
